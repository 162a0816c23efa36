#pragma once

#include "color/rgbacolor.h"

#include <string>

// The CSS texts of a colour, for pasting into style sheets. Each text reads back (with CSS Color 4's
// own conversions, each channel rounded to a byte) to the colour's `hex`, and its alpha to the same
// byte. Numbers are rounded half away from zero and written without trailing zeros; an alpha below
// 1 is added as the AA pair of the hex form, or as " / 0.424", three decimals of that pair's byte
// over 255, so that every text reads back to the same alpha byte.
namespace huewick::CssFormat {

// "#6E56CF", or "#6E56CF80" when alpha < 1.
std::string hex(const RGBAColor& color);

// "rgb(110 86 207)", "rgb(110 86 207 / 0.502)".
std::string rgb(const RGBAColor& color);

// "hsl(252 56% 57.5%)": each of hue, saturation and lightness whole where that already reads back,
// with one decimal where it is needed (the fewest decimals that read back, lightness first, then
// saturation, then hue); a gray has hue 0.
std::string hsl(const RGBAColor& color);

// "oklch(54.17% 0.17903 288.03)": lightness in percent with two decimals, chroma with five, hue with
// two, which reads back for every one of the 16,777,216 colours; the hue is "none" for a gray
// (chroma below 0.000001).
std::string oklch(const RGBAColor& color);

} // namespace huewick::CssFormat
