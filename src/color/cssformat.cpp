#include "color/cssformat.h"

#include "color/oklch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace huewick::CssFormat {
namespace {

double clampUnit(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

long long rounded(double v) { return std::isfinite(v) ? static_cast<long long>(std::round(v)) : 0; }

// A value with `decimals` digits after the point, rounded half away from zero.
std::string fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const long long n = rounded(value * scale);
    const long long whole = std::llabs(n) / static_cast<long long>(scale);
    const long long fraction = std::llabs(n) % static_cast<long long>(scale);
    char buffer[64];
    if (decimals == 0)
        std::snprintf(buffer, sizeof buffer, "%s%lld", n < 0 ? "-" : "", whole);
    else
        std::snprintf(buffer, sizeof buffer, "%s%lld.%0*lld", n < 0 ? "-" : "", whole, decimals, fraction);
    return buffer;
}

std::string alphaSuffix(const RGBAColor& c) {
    const double a = clampUnit(c.alpha);
    if (a >= 1)
        return {};
    return " / " + std::to_string(rounded(a * 100)) + "%";
}

// Degrees in 0...359: a hue that rounds to 360 is written as 0.
long long wholeHue(double hue) {
    const long long h = rounded(hue);
    return h >= 360 ? h - 360 : h;
}

} // namespace

std::string hex(const RGBAColor& c) {
    std::string out = c.hex();
    const double a = clampUnit(c.alpha);
    if (a < 1) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<int>(rounded(a * 255)));
        out += buffer;
    }
    return out;
}

std::string rgb(const RGBAColor& c) {
    const auto [r, g, b] = c.bytes();
    return "rgb(" + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + alphaSuffix(c) + ")";
}

std::string hsl(const RGBAColor& c) {
    const double r = clampUnit(c.red), g = clampUnit(c.green), b = clampUnit(c.blue);
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double lightness = (max + min) / 2;
    const double delta = max - min;
    double hue = 0, saturation = 0;
    if (delta > 0) {
        saturation = delta / (1 - std::fabs(2 * lightness - 1));
        if (max == r)
            hue = 60 * std::fmod((g - b) / delta + 6, 6.0);
        else if (max == g)
            hue = 60 * ((b - r) / delta + 2);
        else
            hue = 60 * ((r - g) / delta + 4);
    }
    return "hsl(" + std::to_string(wholeHue(hue)) + " " + std::to_string(rounded(saturation * 100)) + "% " +
           std::to_string(rounded(lightness * 100)) + "%" + alphaSuffix(c) + ")";
}

std::string oklch(const RGBAColor& c) {
    const OKLCH o(c);
    const bool gray = o.chroma < 0.000001;
    return "oklch(" + fixed(o.lightness * 100, 1) + "% " + fixed(o.chroma, 3) + " " +
           (gray ? std::string("none") : std::to_string(wholeHue(o.hue))) + alphaSuffix(c) + ")";
}

} // namespace huewick::CssFormat
