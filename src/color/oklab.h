#pragma once

#include "color/oklch.h"

namespace huewick {

// A colour in Björn Ottosson's OKLab, the Cartesian form of OKLCH: lightness 0...1 and the two
// opponent axes a (green to red) and b (blue to yellow). Not normalised: any values.
struct OKLab {
    double l = 0;
    double a = 0;
    double b = 0;

    // The OKLab coordinates of linear-light sRGB components.
    static OKLab fromLinearSRGB(const OKLCH::Linear& linear);
    // Back to linear-light sRGB, not clamped (a colour outside sRGB gives values outside 0...1).
    OKLCH::Linear linearSRGB() const;
    // The colour as sRGB with `alpha`, brought inside the gamut as OKLCH::gamutMapped does.
    RGBAColor toSRGB(double alpha) const;

    // The squared Euclidean distance to `other`.
    double squaredDistance(const OKLab& other) const {
        const double dl = l - other.l, da = a - other.a, db = b - other.b;
        return dl * dl + da * da + db * db;
    }

    friend bool operator==(const OKLab&, const OKLab&) = default;
};

} // namespace huewick
