#pragma once
// How colours look to players with a colour-vision deficiency, and how far apart two colours
// look (CIEDE2000), for checking that the cat skins stay apart.

#include <array>

namespace tabby::test {

using Rgb = std::array<double, 3>;  // sRGB, 0..255
using Lab = std::array<double, 3>;  // CIE L*a*b*, D65

enum class Deficiency { kNone, kDeuteranopia, kProtanopia };

// Full-severity simulation with the Machado, Oliveira and Fernandes (2009) matrices, applied to
// linear RGB; the result is clipped back into the sRGB gamut.
Rgb Simulate(const Rgb& colour, Deficiency deficiency);

Lab ToLab(const Rgb& colour);

double Ciede2000(const Lab& a, const Lab& b);

}  // namespace tabby::test
