#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace huewick {

// A colour as four gamma-encoded sRGB channels. Every value the system builds itself goes through
// the clamping constructor, so its channels lie in 0...1; values read back from a saved file are
// taken as stored (see fromStoredChannels).
class RGBAColor {
  public:
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // Black, opaque.
    constexpr RGBAColor() = default;

    // Each channel clamped on its own: <= 0 gives 0, > 1 gives 1, anything else is kept.
    RGBAColor(double red, double green, double blue, double alpha = 1.0);

    // The four channels exactly as given, without clamping (the saved-palette reader).
    static RGBAColor fromStoredChannels(double red, double green, double blue, double alpha);

    // A colour text: non-alphanumeric characters (Unicode) are trimmed from both ends, then exactly
    // six (RRGGBB) or eight (RRGGBBAA) ASCII hex digits must remain. Anything else gives nullopt.
    static std::optional<RGBAColor> fromHex(std::string_view text);

    // As fromHex, and also CSS's short forms of three (RGB) or four (RGBA) digits, each digit
    // standing for a pair of itself ("#FFF" is "#FFFFFF").
    static std::optional<RGBAColor> fromCssHex(std::string_view text);

    // "#RRGGBB": each channel times 255, rounded half away from zero, upper-case hex. Alpha is
    // not written. A channel outside 0...1 or not finite is written as its clamped byte.
    std::string hex() const;

    // Red, green and blue as the 0...255 values `hex` writes (clamped, rounded half away from zero).
    std::array<int, 3> bytes() const;

    // The colour as its hex text delivers it: red, green and blue rounded to those bytes (over
    // 255), alpha kept.
    RGBAColor byteRounded() const;

    // WCAG 2 relative luminance of the colour (alpha ignored), 0...1 for in-range channels.
    double relativeLuminance() const;

    // WCAG contrast ratio of the two colours, 1...21; symmetric.
    double contrastRatio(const RGBAColor& other) const;

    // The dark or the light text colour, whichever has the higher contrast on this colour; a tie
    // goes to the dark one.
    RGBAColor readableTextColor() const;

    // The two fixed text colours: #09090A and #FBFBFC.
    static RGBAColor darkText();
    static RGBAColor lightText();

    friend bool operator==(const RGBAColor& a, const RGBAColor& b) {
        return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
    }

  private:
    struct Raw {};
    constexpr RGBAColor(Raw, double r, double g, double b, double a) : red(r), green(g), blue(b), alpha(a) {}
};

// WCAG contrast ratio of two relative luminances: (lighter + 0.05) / (darker + 0.05).
double contrastRatio(double luminance1, double luminance2);

// Whether the dark text colour reads at least as well as the light one on a colour of this
// relative luminance (the choice readableTextColor makes).
bool prefersDarkText(double luminance);

// The sRGB transfer curve, encoded channel to linear light.
double srgbToLinear(double channel);

// Its inverse, linear light to an encoded channel: 12.92 v at or below 0.0031308 (negative values
// stay negative), else 1.055 v^(1/2.4) - 0.055. Nothing is clamped.
double linearToSrgb(double linear);

// Combines a hash seed with a double, treating negative zero as zero.
std::size_t hashCombine(std::size_t seed, double value);
std::size_t hashCombine(std::size_t seed, std::string_view value);
std::size_t hashCombine(std::size_t seed, std::size_t value);

} // namespace huewick

template <> struct std::hash<huewick::RGBAColor> {
    std::size_t operator()(const huewick::RGBAColor& c) const noexcept;
};
