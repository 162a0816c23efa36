#include "color/cssformat.h"

#include "color/colortext.h"
#include "color/oklch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace huewick::CssFormat {
namespace {

double clampUnit(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

long long rounded(double v) {
    return std::isfinite(v) ? static_cast<long long>(std::round(v)) : 0;
}

long long powerOfTen(int decimals) {
    long long p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    return p;
}

// The value with at most `decimals` digits after the point, rounded half away from zero; the
// number the text of `decimal` stands for.
double quantized(double value, int decimals) {
    const double scale = static_cast<double>(powerOfTen(decimals));
    return static_cast<double>(rounded(value * scale)) / scale;
}

// That value as text, without trailing zeros: "54.17", "0.5", "288".
std::string decimal(double value, int decimals) {
    const long long scale = powerOfTen(decimals);
    const long long n = rounded(value * static_cast<double>(scale));
    const long long whole = std::llabs(n) / scale;
    long long fraction = std::llabs(n) % scale;
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char buffer[64];
    if (digits == 0)
        std::snprintf(buffer, sizeof buffer, "%s%lld", n < 0 ? "-" : "", whole);
    else
        std::snprintf(buffer, sizeof buffer, "%s%lld.%0*lld", n < 0 ? "-" : "", whole, digits, fraction);
    return buffer;
}

// The alpha byte the hex form writes (its "AA" pair): 255 for an alpha of 1.
long long alphaByte(const RGBAColor& c) {
    return rounded(clampUnit(c.alpha) * 255);
}

// The alpha of the hex form's byte, not of the channel itself: an alpha such as 0.425494 lies on
// the edge between two bytes (108.5), and its own three decimals (0.425, 108.375) would read back
// as the byte below the one the hex form writes. Three decimals of a byte's alpha read back to
// that byte (they lie 1/255 apart, over twice 0.0005).
// None when that byte is 255: the text then reads as opaque, as the hex form's "FF" does.
std::string alphaSuffix(const RGBAColor& c) {
    const long long byte = alphaByte(c);
    if (byte >= 255)
        return {};
    return " / " + decimal(static_cast<double>(byte) / 255.0, 3);
}

// A hue in 0...360 after rounding to `decimals`: one that rounds to 360 is 0.
double quantizedHue(double hue, int decimals) {
    const double h = quantized(hue, decimals);
    return h >= 360 ? h - 360 : h;
}

// Whether an HSL triple (degrees, percent, percent) reads back to these bytes. A channel must land
// clearly inside its byte's half-step, not on its edge, so that a reader rounding differently
// there still gets the byte.
bool readsBack(double hue, double saturation, double lightness, const std::array<int, 3>& bytes) {
    const std::array<double, 3> rgb = ColorText::hslToRgb(hue, saturation / 100, lightness / 100);
    for (std::size_t i = 0; i < 3; ++i)
        if (!(std::fabs(clampUnit(rgb[i]) * 255 - bytes[i]) < 0.49))
            return false;
    return true;
}

struct HslDecimals {
    int hue, saturation, lightness;
};

// The forms tried, fewest decimals first; among equals lightness takes its decimal first, then
// saturation, then hue. The last always reads back.
constexpr std::array<HslDecimals, 8> kHslForms{{
    {0, 0, 0},
    {0, 0, 1},
    {0, 1, 0},
    {1, 0, 0},
    {0, 1, 1},
    {1, 0, 1},
    {1, 1, 0},
    {1, 1, 1},
}};

} // namespace

std::string hex(const RGBAColor& c) {
    std::string out = c.hex();
    if (clampUnit(c.alpha) < 1) {
        char buffer[4];
        std::snprintf(buffer, sizeof buffer, "%02X", static_cast<int>(alphaByte(c)));
        out += buffer;
    }
    return out;
}

std::string rgb(const RGBAColor& c) {
    const auto [r, g, b] = c.bytes();
    return "rgb(" + std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + alphaSuffix(c) +
           ")";
}

std::string hsl(const RGBAColor& c) {
    // The HSL of the bytes the hex text shows, so that the text reads back to that hex.
    const std::array<int, 3> bytes = c.bytes();
    const double r = bytes[0] / 255.0, g = bytes[1] / 255.0, b = bytes[2] / 255.0;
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
    HslDecimals form = kHslForms.back();
    for (const HslDecimals& f : kHslForms)
        if (readsBack(quantizedHue(hue, f.hue), quantized(saturation * 100, f.saturation),
                      quantized(lightness * 100, f.lightness), bytes)) {
            form = f;
            break;
        }
    return "hsl(" + decimal(quantizedHue(hue, form.hue), form.hue) + " " +
           decimal(saturation * 100, form.saturation) + "% " + decimal(lightness * 100, form.lightness) +
           "%" + alphaSuffix(c) + ")";
}

std::string oklch(const RGBAColor& c) {
    // The OKLCH of the bytes the hex text shows; at these precisions every such colour reads back.
    const OKLCH o(c.byteRounded());
    const bool gray = o.chroma < 0.000001;
    return "oklch(" + decimal(o.lightness * 100, 2) + "% " + decimal(o.chroma, 5) + " " +
           (gray ? std::string("none") : decimal(quantizedHue(o.hue, 2), 2)) + alphaSuffix(c) + ")";
}

} // namespace huewick::CssFormat
