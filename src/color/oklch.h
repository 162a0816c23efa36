#pragma once

#include "color/rgbacolor.h"

namespace huewick {

// A colour in OKLCH, the polar form of Björn Ottosson's OKLab. Always normalised: lightness in
// 0...1, chroma >= 0 (NaN becomes 0), hue wrapped into 0...360 (fmod, negatives + 360).
class OKLCH {
  public:
    double lightness = 0;
    double chroma = 0;
    double hue = 0;

    // Normalises the three components as described above.
    OKLCH(double lightness, double chroma, double hue);

    // The OKLCH coordinates of an sRGB colour; alpha is ignored. A colour whose chroma is below
    // 0.000001 counts as gray and gets hue 0 (its small chroma is kept).
    explicit OKLCH(const RGBAColor& color);

    struct Linear {
        double r, g, b;
    };

    // Linear-light sRGB components, not clamped (may be negative or above 1).
    Linear linearSRGB() const;

    // The OKLCH coordinates of linear-light sRGB components of any size (a colour outside sRGB
    // too); gray below chroma 0.000001 as for an RGBAColor.
    static OKLCH fromLinearSRGB(const Linear& linear);

    // Linear-light sRGB components as a colour: encoded directly when they lie inside the gamut
    // (the tolerance of toSRGB), otherwise brought inside by toSRGB's chroma search, which keeps
    // the OKLCH lightness and hue. Never clipped channel by channel.
    static RGBAColor gamutMapped(const Linear& linear, double alpha);

    // The direct sRGB encoding without a gamut search; channels are still clamped.
    RGBAColor unclippedSRGB(double alpha) const;

    // The gamut-mapped encoding: a colour inside sRGB is encoded directly; otherwise lightness and
    // hue are kept and chroma is found by 24 rounds of bisection (no early exit).
    RGBAColor toSRGB(double alpha) const;

    // Whether the colour lies inside sRGB: each linear component within -0.000001...1.000001, the
    // test toSRGB makes before it searches.
    bool insideSRGB() const;

    // Whether the colour lies inside Display P3 (the same tolerance, on linear P3 components).
    bool insideDisplayP3() const;
};

// The Euclidean distance of two colours in OKLab (lightness, a, b); alpha is ignored. About 0.02
// is a just-noticeable difference; black to white is 1.
double oklabDistance(const RGBAColor& first, const RGBAColor& second);

} // namespace huewick
