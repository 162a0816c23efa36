/*
 * Holds the colour value the rest of the code passes around: building it with or without clamping,
 * reading and writing hex text, measuring luminance and contrast, and hashing. Hex output and
 * rounding share one byte conversion, so they agree on each channel. Luminance feeds the contrast
 * ratio, which in turn decides between dark and light text.
 */
#include "color/rgbacolor.h"

#include "color/hexdigit.h"
#include "color/unicodealnum.h"
#include "color/utf8.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace huewick {
namespace {

// NaN fails both comparisons and is kept; channelByte later writes it as 0.
double clampChannel(double value) {
    if (value <= 0)
        return 0;
    if (value > 1)
        return 1;
    return value;
}

// The range is checked again because stored channels skip the clamping, and casting an
// out-of-range double to int is undefined. 0.5 gives 127.5, which rounds to 128.
int channelByte(double channel) {
    if (!(channel > 0)) // also NaN
        return 0;
    if (channel >= 1)
        return 255;
    return static_cast<int>(std::round(channel * 255.0));
}

} // namespace

RGBAColor::RGBAColor(double r, double g, double b, double a)
    : red(clampChannel(r)), green(clampChannel(g)), blue(clampChannel(b)), alpha(clampChannel(a)) {}

RGBAColor RGBAColor::fromStoredChannels(double r, double g, double b, double a) {
    // The Raw tag selects the private constructor that does not clamp.
    return RGBAColor(Raw{}, r, g, b, a);
}

namespace {

// The hex colour texts: non-alphanumeric characters trimmed from both ends, then RRGGBB or
// RRGGBBAA, and with `shortForms` also RGB and RGBA (each digit doubled).
std::optional<RGBAColor> readHex(std::string_view text, bool shortForms) {
    // Trimming works on code points, so a multi-byte quote or dash at either end is dropped whole.
    // Text with nothing alphanumeric leaves a count of 0 and is rejected below.
    const std::vector<char32_t> cps = decodeUtf8(text);
    std::size_t first = 0;
    std::size_t last = cps.size();
    while (first < last && !isUnicodeAlphanumeric(cps[first]))
        ++first;
    while (last > first && !isUnicodeAlphanumeric(cps[last - 1]))
        --last;
    // Every remaining character must be an ASCII hex digit, so counting code points counts the
    // user-perceived characters whenever the count can matter.
    const std::size_t count = last - first;
    const bool shortForm = shortForms && (count == 3 || count == 4);
    // Checking the count before reading digits also bounds the shifts: at most eight digits of
    // four bits fill the 32-bit value exactly.
    if (count != 6 && count != 8 && !shortForm)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = first; i < last; ++i) {
        const int d = hexDigitValue(cps[i]);
        if (d < 0)
            return std::nullopt;
        // A short form pushes each digit twice, so "F80" grows through FF and FF88 to FF8800 and
        // has the layout of the six-digit form.
        value = (value << 4) | static_cast<std::uint32_t>(d);
        if (shortForm)
            value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    std::uint32_t r, g, b, a;
    if (count == 6 || count == 3) {
        r = (value >> 16) & 0xFF, g = (value >> 8) & 0xFF, b = value & 0xFF, a = 255;
    } else {
        r = (value >> 24) & 0xFF, g = (value >> 16) & 0xFF, b = (value >> 8) & 0xFF, a = value & 0xFF;
    }
    return RGBAColor(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
}

} // namespace

std::optional<RGBAColor> RGBAColor::fromHex(std::string_view text) {
    return readHex(text, false);
}

std::optional<RGBAColor> RGBAColor::fromCssHex(std::string_view text) {
    return readHex(text, true);
}

std::array<int, 3> RGBAColor::bytes() const {
    return {channelByte(red), channelByte(green), channelByte(blue)};
}

RGBAColor RGBAColor::byteRounded() const {
    const auto [r, g, b] = bytes();
    return RGBAColor(r / 255.0, g / 255.0, b / 255.0, alpha);
}

std::string RGBAColor::hex() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "#";
    for (int v : bytes()) {
        // The high four bits give the first digit and the low four the second: 110 is 6 * 16 + 14,
        // written "6E".
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double linearToSrgb(double v) {
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 0.4166666666666667) - 0.055;
}

double RGBAColor::relativeLuminance() const {
    return 0.2126 * srgbToLinear(red) + 0.7152 * srgbToLinear(green) + 0.0722 * srgbToLinear(blue);
}

double contrastRatio(double l1, double l2) {
    // Sorting the two makes the ratio symmetric. The added 0.05 keeps the divisor above zero for
    // black: white on black is 1.05 / 0.05 = 21.
    const double lighter = std::max(l1, l2);
    const double darker = std::min(l1, l2);
    return (lighter + 0.05) / (darker + 0.05);
}

double RGBAColor::contrastRatio(const RGBAColor& other) const {
    // The namespace is needed because inside the class the member of the same name hides the free
    // function.
    return huewick::contrastRatio(relativeLuminance(), other.relativeLuminance());
}

RGBAColor RGBAColor::darkText() {
    return RGBAColor(0.035, 0.035, 0.04, 1);
}
RGBAColor RGBAColor::lightText() {
    return RGBAColor(0.985, 0.985, 0.99, 1);
}

namespace {

struct TextLuminances {
    double dark;
    double light;
};

// The luminances of the two fixed text colours, computed once.
const TextLuminances& textLuminances() {
    // A local static is built on the first call, so it does not depend on the initialisation order
    // of globals elsewhere.
    static const TextLuminances values{RGBAColor::darkText().relativeLuminance(),
                                       RGBAColor::lightText().relativeLuminance()};
    return values;
}

} // namespace

bool prefersDarkText(double luminance) {
    const TextLuminances& text = textLuminances();
    // With these two text colours the choice changes near luminance 0.18: dark text above it,
    // light text below.
    return contrastRatio(luminance, text.dark) >= contrastRatio(luminance, text.light);
}

RGBAColor RGBAColor::readableTextColor() const {
    return prefersDarkText(relativeLuminance()) ? darkText() : lightText();
}

std::size_t hashCombine(std::size_t seed, std::size_t value) {
    // The shifted seed makes the order of the combined values matter, so red and blue swapped do
    // not simply cancel out.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashCombine(std::size_t seed, double value) {
    // operator== treats 0.0 and -0.0 as equal, so they must also hash alike.
    return hashCombine(seed, std::hash<double>{}(value == 0 ? 0.0 : value));
}

std::size_t hashCombine(std::size_t seed, std::string_view value) {
    return hashCombine(seed, std::hash<std::string_view>{}(value));
}

} // namespace huewick

std::size_t std::hash<huewick::RGBAColor>::operator()(const huewick::RGBAColor& c) const noexcept {
    std::size_t h = 0;
    for (double v : {c.red, c.green, c.blue, c.alpha})
        h = huewick::hashCombine(h, v);
    return h;
}
