/*
 * Converts colours between sRGB and OKLCH and brings those outside sRGB back inside. The way in is
 * linear light, a matrix, cube roots and a second matrix to Lab, then polar form; labToLinear
 * undoes the matrix steps on the way out. toSRGB, gamutMapped and insideSRGB share the insideGamut
 * test, so they agree on which colours need no search.
 */
#include "color/oklch.h"

#include <cmath>
#include <numbers>

namespace huewick {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kGamutTolerance = 0.000001;

double normaliseLightness(double l) {
    if (l <= 0)
        return 0;
    if (l > 1)
        return 1;
    return l;
}

double normaliseChroma(double c) {
    if (std::isnan(c) || c < 0)
        return 0;
    return c;
}

double normaliseHue(double h) {
    double r = std::fmod(h, 360.0);
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 330, while 725 gives 5
    // directly. A tiny negative remainder can round to exactly 360 in the addition.
    if (r < 0)
        r += 360.0;
    return r;
}

// Oklab (L, a, b) to linear sRGB.
OKLCH::Linear labToLinear(double lightness, double a, double b) {
    const double l_ = lightness + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = lightness - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = lightness - 0.0894841775 * a - 1.291485548 * b;
    const double l = l_ * l_ * l_;
    const double m = m_ * m_ * m_;
    const double s = s_ * s_ * s_;
    return {
        4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
        -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
        -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s,
    };
}

bool insideGamut(const OKLCH::Linear& c) {
    auto in = [](double v) { return v >= -kGamutTolerance && v <= 1.0 + kGamutTolerance; };
    return in(c.r) && in(c.g) && in(c.b); // NaN fails both comparisons
}

RGBAColor encode(const OKLCH::Linear& c, double alpha) {
    // linearToSrgb clamps nothing; the RGBAColor constructor does, and it takes off the small
    // overshoot that insideGamut tolerates.
    return RGBAColor(linearToSrgb(c.r), linearToSrgb(c.g), linearToSrgb(c.b), alpha);
}

} // namespace

OKLCH::OKLCH(double l, double c, double h)
    : lightness(normaliseLightness(l)), chroma(normaliseChroma(c)), hue(normaliseHue(h)) {}

OKLCH::OKLCH(const RGBAColor& color)
    : OKLCH(fromLinearSRGB({srgbToLinear(color.red), srgbToLinear(color.green), srgbToLinear(color.blue)})) {}

OKLCH OKLCH::fromLinearSRGB(const Linear& linear) {
    const double r = linear.r;
    const double g = linear.g;
    const double b = linear.b;

    const double l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b;
    const double m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b;
    const double s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b;

    const double l_ = std::cbrt(l);
    const double m_ = std::cbrt(m);
    const double s_ = std::cbrt(s);

    const double L = 0.2104542553 * l_ + 0.793617785 * m_ - 0.0040720468 * s_;
    const double A = 1.9779984951 * l_ - 2.428592205 * m_ + 0.4505937099 * s_;
    const double B = 0.0259040371 * l_ + 0.7827717662 * m_ - 0.808675766 * s_;

    const double c = std::hypot(A, B);
    // Near the gray axis A and B are mostly rounding noise, and atan2 would give a meaningless
    // angle. Elsewhere it gives -180...180 degrees, and the constructor turns -90 into 270.
    const double h = c < 0.000001 ? 0.0 : std::atan2(B, A) * 180.0 / kPi;
    return OKLCH(L, c, h);
}

RGBAColor OKLCH::gamutMapped(const Linear& linear, double alpha) {
    if (insideGamut(linear))
        return encode(linear, alpha);
    return fromLinearSRGB(linear).toSRGB(alpha);
}

OKLCH::Linear OKLCH::linearSRGB() const {
    const double radians = hue * kPi / 180.0;
    return labToLinear(lightness, chroma * std::cos(radians), chroma * std::sin(radians));
}

RGBAColor OKLCH::unclippedSRGB(double alpha) const {
    return encode(linearSRGB(), alpha);
}

RGBAColor OKLCH::toSRGB(double alpha) const {
    const double radians = hue * kPi / 180.0;
    double cosH = std::cos(radians);
    double sinH = std::sin(radians);
    const Linear direct = labToLinear(lightness, chroma * cosH, chroma * sinH);
    if (insideGamut(direct))
        return encode(direct, alpha);

    // The fields are public and may have been changed since construction, so they are normalised
    // again before the search.
    const double lc = normaliseLightness(lightness);
    const double hn = normaliseHue(hue);
    if (hn != hue) { // only a hue of exactly 360 wraps again
        cosH = std::cos(hn * kPi / 180.0);
        sinH = std::sin(hn * kPi / 180.0);
    }
    // The gray of this lightness always fits (each row of the LMS -> sRGB matrix sums to 1).
    Linear best = labToLinear(lc, 0.0 * cosH, 0.0 * sinH);
    // The search keeps low at a chroma that fits and high at one that does not: gray fits, and the
    // full chroma has just failed the direct test.
    double low = 0;
    double high = chroma;
    // Each round halves the interval, so a chroma of 0.4 is settled to about 0.4 / 2^24, or
    // 0.000000024.
    for (int round = 0; round < 24; ++round) {
        const double middle = (high + low) * 0.5;
        const double c = std::max(middle, 0.0);
        const Linear candidate = labToLinear(lc, c * cosH, c * sinH);
        if (insideGamut(candidate)) {
            best = candidate; // encoded once at the end: the same as encoding every keeper
            low = middle;
        } else {
            high = middle;
        }
    }
    return encode(best, alpha);
}

bool OKLCH::insideSRGB() const {
    return insideGamut(linearSRGB());
}

bool OKLCH::insideDisplayP3() const {
    // Linear sRGB to linear Display P3 (both D65), the inverse of CSS Color 4's P3 -> XYZ -> sRGB.
    const Linear s = linearSRGB();
    // Each row has no negative weight and sums to 1, so a P3 component is a weighted mean of the
    // sRGB ones, and a colour inside sRGB is inside P3 too. Pure sRGB red becomes about (0.822,
    // 0.033, 0.017).
    return insideGamut({0.8224619687143623 * s.r + 0.17753803128563775 * s.g,
                        0.03319419885096162 * s.r + 0.9668058011490384 * s.g,
                        0.017082630721120033 * s.r + 0.07239744066396347 * s.g + 0.9105199286149165 * s.b});
}

double oklabDistance(const RGBAColor& first, const RGBAColor& second) {
    const OKLCH x(first), y(second);
    // Going back to Cartesian a and b avoids the jump at 360: with equal lightness and chroma 0.1,
    // hues 359 and 1 lie about 0.0035 apart.
    const double hx = x.hue * kPi / 180.0, hy = y.hue * kPi / 180.0;
    const double da = x.chroma * std::cos(hx) - y.chroma * std::cos(hy);
    const double db = x.chroma * std::sin(hx) - y.chroma * std::sin(hy);
    const double dl = x.lightness - y.lightness;
    return std::sqrt(dl * dl + da * da + db * db);
}

} // namespace huewick
