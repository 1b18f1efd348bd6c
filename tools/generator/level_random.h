#pragma once
// Random numbers that come out the same on every standard library: the 64-bit Mersenne
// twister's sequence is fixed by the language, and the bounded draw below is our own,
// so a seed regenerates the same level set anywhere.

#include <cstdint>
#include <random>

namespace tabby {

class LevelRandom {
public:
    explicit LevelRandom(std::uint64_t seed) : engine_(seed) {}

    // Uniform in 0 .. bound - 1; bound must be positive.
    int Below(int bound);
    // True with the given chance in thousandths.
    bool Chance(int perMille) { return Below(1000) < perMille; }

private:
    std::mt19937_64 engine_;
};

}  // namespace tabby
