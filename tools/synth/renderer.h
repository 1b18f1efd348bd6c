#pragma once
// Mixes every note of a song into one track of samples in -1..1, scaled to the song's peak.

#include <cstddef>
#include <vector>

#include "tools/synth/note_list.h"

namespace tabby::synth {

// Samples the song lasts: exactly its length for a loop, else until the last tail has faded.
std::size_t SongSamples(const Song& song);

std::vector<float> RenderSong(const Song& song);

}  // namespace tabby::synth
