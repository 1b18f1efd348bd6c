/*
 * Builds one note sample by sample and adds it to the shared mix. For each sample AddNote works
 * out the pitch, reads the waveform at a running phase, adds the partials, filters the tone and
 * then applies the envelope. Phase, filter and noise state start afresh in each call, so notes
 * meet only in the sum.
 */
#include "tools/synth/voice.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tabby::synth {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Attack rises in a straight line from silence; decay and release fall exponentially, and the
// release also fades linearly so that the note ends exactly at zero.
double Envelope(const Instrument& in, double t, double gate) {
    auto held = [&](double at) {
        if (in.attack > 0 && at < in.attack) return at / in.attack;
        if (in.decay <= 0) return in.sustain;
        // After the decay time exp(-5) leaves under 1% of the way to the sustain level.
        return in.sustain + (1 - in.sustain) * std::exp(-5 * (at - in.attack) / in.decay);
    };
    if (t < gate) return held(t);
    if (in.release <= 0) return 0.0;
    double u = (t - gate) / in.release;
    if (u >= 1) return 0.0;
    // Fades from the level reached at the gate, so a note let go halfway through its attack starts
    // its release at 0.5.
    return held(gate) * (1 - u) * std::exp(-3 * u);
}

// Band-limited shapes are summed from their harmonics below `limit` Hz, so high notes stay soft.
double WaveValue(Wave wave, double phase, double frequency, double limit, std::uint32_t& noise) {
    switch (wave) {
        case Wave::kSine:
            return std::sin(phase);
        case Wave::kNoise:
            // Unsigned overflow wraps by rule; the upper 24 bits are then scaled to -1 up to just
            // under 1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1;
        case Wave::kSquare:
        case Wave::kTriangle:
        case Wave::kSaw:
            break;
    }
    double sum = 0;
    for (int k = 1; k * frequency < limit; ++k) {
        if (wave == Wave::kSaw) {
            sum += (k % 2 ? 1.0 : -1.0) * std::sin(k * phase) / k * (2 / std::numbers::pi);
        } else if (k % 2 == 1) {
            if (wave == Wave::kSquare) {
                sum += std::sin(k * phase) / k * (4 / std::numbers::pi);
            } else {
                // The sign alternates over the odd harmonics: plus for 1, minus for 3, plus for 5.
                sum += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(k * phase) / (k * k) * (8 / (std::numbers::pi * std::numbers::pi));
            }
        }
    }
    return sum;
}

}  // namespace

double SoundingSeconds(const Instrument& instrument, double gateSeconds) { return gateSeconds + instrument.release; }

void AddNote(const Instrument& in, double frequency, double gain, NoteTiming timing, int sampleRate, bool wrap,
             std::vector<double>& mix) {
    // An empty mix would make the modulo below divide by zero.
    if (mix.empty()) return;
    const double rate = sampleRate;
    const double limit = 0.45 * rate;
    const auto samples = static_cast<std::size_t>(std::ceil(SoundingSeconds(in, timing.gateSeconds) * rate));
    // A factor of 1 makes both filter stages pass the tone unchanged.
    const double smoothing = in.lowpass > 0 ? 1 - std::exp(-kTwoPi * in.lowpass / rate) : 1;
    double phase = 0;
    double low1 = 0, low2 = 0;
    std::uint32_t noise = 22222u;
    for (std::size_t n = 0; n < samples; ++n) {
        const double t = n / rate;
        double pitch = frequency;
        if (in.bendTime > 0) pitch *= 1 + (in.bendFrom - 1) * std::exp(-4 * t / in.bendTime);
        if (in.vibratoDepth > 0) pitch *= 1 + in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * t);
        double value = WaveValue(in.wave, phase, pitch, limit, noise);
        const double partialFade = in.partialDecay > 0 ? std::exp(-t / in.partialDecay) : 1;
        for (const Partial& partial : in.partials) {
            if (partial.ratio * pitch < limit) value += partial.level * partialFade * std::sin(partial.ratio * phase);
        }
        low1 += smoothing * (value - low1);
        low2 += smoothing * (low1 - low2);
        const std::size_t at = timing.startSample + n;
        if (at >= mix.size() && !wrap) break;
        // In a loop of 1000 samples, a note from 900 puts its sample 150 at 50, as 1050 wraps
        // round.
        mix[at % mix.size()] += low2 * Envelope(in, t, timing.gateSeconds) * gain * in.volume;
        phase += kTwoPi * pitch / rate;  // unwrapped: partials at odd ratios need the true phase
    }
}

}  // namespace tabby::synth
