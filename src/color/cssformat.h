#pragma once

#include "color/rgbacolor.h"

#include <string>

namespace huewick {

// The CSS texts of a colour, for pasting into style sheets. Numbers are rounded half away from
// zero; an alpha below 1 is added as " / NN%" (or as the AA pair of the hex form).
namespace CssFormat {

// "#6E56CF", or "#6E56CF80" when alpha < 1.
std::string hex(const RGBAColor& color);

// "rgb(110 86 207)", "rgb(110 86 207 / 50%)".
std::string rgb(const RGBAColor& color);

// "hsl(252 56% 57%)"; a gray has hue 0.
std::string hsl(const RGBAColor& color);

// "oklch(54.2% 0.179 288)": lightness in percent with one decimal, chroma with three, hue whole;
// the hue is "none" for a gray (chroma below 0.000001).
std::string oklch(const RGBAColor& color);

} // namespace CssFormat
} // namespace huewick
