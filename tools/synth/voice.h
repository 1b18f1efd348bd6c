#pragma once
// One note of an instrument, rendered sample by sample into a mix.

#include <cstddef>
#include <vector>

#include "tools/synth/note_list.h"

namespace tabby::synth {

struct NoteTiming {
    std::size_t startSample = 0;
    double gateSeconds = 0;  // how long the key is held; the release follows
};

// Adds the note to `mix` at its start sample. When `wrap` is set, `mix` is a loop and samples
// past its end continue at its start, so a tail over the loop point is heard where it belongs.
void AddNote(const Instrument& instrument, double frequency, double gain, NoteTiming timing, int sampleRate,
             bool wrap, std::vector<double>& mix);

// How long the note sounds in total.
double SoundingSeconds(const Instrument& instrument, double gateSeconds);

}  // namespace tabby::synth
