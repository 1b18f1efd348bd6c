/*
 * Draws integers from a half-open range, from a seeded engine or from a queue of prepared values.
 */
#include "platform/headless/randoms.h"

#include <algorithm>

namespace tabby {

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive + 1) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    // An empty range leaves the queued values for later calls.
    if (values_.empty() || maxExclusive <= minInclusive) return minInclusive;
    const int value = values_.front();
    values_.pop_front();
    return std::clamp(value, minInclusive, maxExclusive - 1);
}

}  // namespace tabby
