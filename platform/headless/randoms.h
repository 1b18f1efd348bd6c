#pragma once
// Random sources: a seeded generator, and one that replays values a test lines up.

#include <cstdint>
#include <deque>
#include <random>

#include "host/random_source.h"

namespace tabby {

class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;

private:
    std::mt19937 engine_;
};

// Returns the queued values in order, each clamped into the asked range; when the queue is
// empty, the smallest value of the range.
class ScriptedRandom : public RandomSource {
public:
    void Queue(int value) { values_.push_back(value); }
    int Range(int minInclusive, int maxExclusive) override;

private:
    std::deque<int> values_;
};

}  // namespace tabby
