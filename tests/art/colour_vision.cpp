/*
 * Turns sRGB colours into what a colour-blind viewer would see and measures how far apart two
 * colours look. A colour usually passes through Simulate, then ToLab, and two Lab results go to
 * Ciede2000. Simulate and ToLab both undo the sRGB curve first, because their matrices hold only
 * for linear light. Everything is a pure function of its arguments, so calls may come in any
 * order.
 */
#include "tests/art/colour_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tabby::test {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Each row sums to 1 within rounding, in both matrices, so equal red, green and blue come out
// equal and greys survive the simulation.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};

// Takes 0..255 and gives 0..1: 128 becomes about 0.216, not 0.5.
double ToLinear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double FromLinear(double v) {
    // The matrices have negative entries and entries above 1, so a saturated colour can land
    // outside 0..1.
    v = std::clamp(v, 0.0, 1.0);
    return 255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }
double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// Takes b before a, as atan2 does, and answers in 0..360: b = -1, a = 0 gives -90, hence 270. A
// neutral colour has no hue and gets 0.
double Hue(double b, double a) {
    if (a == 0 && b == 0) return 0;
    double h = Degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
}

}  // namespace

Rgb Simulate(const Rgb& colour, Deficiency deficiency) {
    if (deficiency == Deficiency::kNone) return colour;
    const Matrix& m = deficiency == Deficiency::kDeuteranopia ? kDeuteranopia : kProtanopia;
    Rgb linear{ToLinear(colour[0]), ToLinear(colour[1]), ToLinear(colour[2])};
    Rgb out{};
    for (int i = 0; i < 3; ++i) {
        out[i] = FromLinear(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2]);
    }
    return out;
}

Lab ToLab(const Rgb& colour) {
    const double r = ToLinear(colour[0]), g = ToLinear(colour[1]), b = ToLinear(colour[2]);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // The two branches meet at 216/24389, where both give 6/29.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula: implementation notes".
double Ciede2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Near grey g approaches 0.5, stretching a by up to half; at high chroma it fades to 0.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    const double h1 = Hue(p[2], a1), h2 = Hue(q[2], a2);
    const double dL = q[0] - p[0], dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 is -340, which becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    const double lMean = (p[0] + q[0]) / 2, cMean = (c1p + c2p) / 2;
    // If either colour is neutral its hue is 0, so the plain sum is already the other's hue.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::abs(h1 - h2) <= 180) hMean = (h1 + h2) / 2;
        else hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
                     0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cMeanP7 = std::pow(cMean, 7);
    const double rC = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    const double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sC = 1 + 0.045 * cMean;
    const double sH = 1 + 0.015 * cMean * t;
    // Couples the chroma and hue differences, mainly for blues, as dTheta peaks at a mean hue of
    // 275.
    const double rT = -std::sin(Radians(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) + rT * (dC / sC) * (dH / sH));
}

}  // namespace tabby::test
