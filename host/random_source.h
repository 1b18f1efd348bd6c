#pragma once
// Random integers for game rules (skins, shop variants).

namespace tabby {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

}  // namespace tabby
