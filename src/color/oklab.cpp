/*
 * Converts between linear-light sRGB and OKLab: a matrix, a cube root and a second matrix one way,
 * and the inverse steps in reverse order the other way.
 */
#include "color/oklab.h"

#include <cmath>

namespace huewick {

OKLab OKLab::fromLinearSRGB(const OKLCH::Linear& linear) {
    const double l = 0.4122214708 * linear.r + 0.5363325363 * linear.g + 0.0514459929 * linear.b;
    const double m = 0.2119034982 * linear.r + 0.6806995451 * linear.g + 0.1073969566 * linear.b;
    const double s = 0.0883024619 * linear.r + 0.2817188376 * linear.g + 0.6299787005 * linear.b;
    // std::cbrt accepts the negative sums that colours outside sRGB can give, where std::pow with
    // a fractional exponent would return NaN.
    const double l_ = std::cbrt(l);
    const double m_ = std::cbrt(m);
    const double s_ = std::cbrt(s);
    return {0.2104542553 * l_ + 0.793617785 * m_ - 0.0040720468 * s_,
            1.9779984951 * l_ - 2.428592205 * m_ + 0.4505937099 * s_,
            0.0259040371 * l_ + 0.7827717662 * m_ - 0.808675766 * s_};
}

OKLCH::Linear OKLab::linearSRGB() const {
    const double l_ = l + 0.3963377774 * a + 0.2158037573 * b;
    const double m_ = l - 0.1055613458 * a - 0.0638541728 * b;
    const double s_ = l - 0.0894841775 * a - 1.291485548 * b;
    // Cubing undoes the cube root and keeps the sign, so out-of-range colours survive the round
    // trip.
    const double lc = l_ * l_ * l_;
    const double mc = m_ * m_ * m_;
    const double sc = s_ * s_ * s_;
    return {4.0767416621 * lc - 3.3077115913 * mc + 0.2309699292 * sc,
            -1.2684380046 * lc + 2.6097574011 * mc - 0.3413193965 * sc,
            -0.0041960863 * lc - 0.7034186147 * mc + 1.707614701 * sc};
}

RGBAColor OKLab::toSRGB(double alpha) const {
    return OKLCH::gamutMapped(linearSRGB(), alpha);
}

} // namespace huewick
