/*
 * Sizes one buffer for the whole song, since AddNote cuts or wraps tails at its end, then sums
 * every note into it and scales the sum to the peak last.
 */
#include "tools/synth/renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/synth/voice.h"

namespace tabby::synth {
namespace {

double SecondsPerBeat(const Song& song) { return 60.0 / song.tempo; }

}  // namespace

std::size_t SongSamples(const Song& song) {
    const double beat = SecondsPerBeat(song);
    double seconds = song.lengthBeats * beat;
    // Here the given length is only a minimum: 8 beats stay 8 if the last tail ends at beat 6, and
    // grow if it ends later.
    if (!song.loop) {
        for (const Part& part : song.parts) {
            const Instrument& instrument = song.instruments[part.instrument];
            for (const Note& note : part.notes) {
                seconds = std::max(seconds, note.startBeat * beat + SoundingSeconds(instrument, note.lengthBeats * beat));
            }
        }
    }
    return static_cast<std::size_t>(std::llround(seconds * song.sampleRate));
}

std::vector<float> RenderSong(const Song& song) {
    std::vector<double> mix(SongSamples(song), 0.0);
    const double beat = SecondsPerBeat(song);
    for (const Part& part : song.parts) {
        const Instrument& instrument = song.instruments[part.instrument];
        for (const Note& note : part.notes) {
            NoteTiming timing{static_cast<std::size_t>(std::llround(note.startBeat * beat * song.sampleRate)),
                              note.lengthBeats * beat};
            AddNote(instrument, MidiToFrequency(note.midi), note.velocity * part.volume, timing, song.sampleRate,
                    song.loop, mix);
        }
    }
    double loudest = 0;
    for (double sample : mix) loudest = std::max(loudest, std::abs(sample));
    // The loudest sample is known only once all notes are mixed. A peak of -6 puts it at about
    // 0.5, and a silent mix gets 0 instead of a division by zero.
    const double scale = loudest > 0 ? std::pow(10.0, song.peakDb / 20) / loudest : 0;
    std::vector<float> out(mix.size());
    std::transform(mix.begin(), mix.end(), out.begin(), [scale](double s) { return static_cast<float>(s * scale); });
    return out;
}

}  // namespace tabby::synth
