#pragma once

#include "color/oklch.h"
#include "color/rgbacolor.h"

#include <array>
#include <optional>
#include <string_view>

// Reading a colour from the text a person types, pastes or drops: the forms of CSS Color 4.
namespace huewick::ColorText {

// The colour a text names, or nullopt when it names none (never a nearest guess):
// - hex: #RGB, #RGBA, #RRGGBB, #RRGGBBAA, trimmed of non-alphanumeric characters at both ends as
//   RGBAColor::fromHex trims ("6e56cf", "'#FFF'" and "##6E56CF##" read too);
// - rgb()/rgba() with numbers 0...255 or percentages, hsl()/hsla(), hwb(), lab(), lch() (CSS's
//   D50 Lab), oklab(), oklch(), color(srgb …) and color(display-p3 …), in the space-separated
//   form with "/ alpha" (number or percentage) and `none` components, and rgb/hsl also in the
//   comma-separated legacy form; hues as numbers (degrees) or in deg, rad, grad or turn;
// - the 148 CSS colour names and `transparent`.
// Letter case does not matter; white space around the text and between components does not either.
// Values outside a component's range are clamped where CSS clamps them (rgb channels, alpha,
// Lab/OKLab lightness, negative chroma and saturation). A colour outside sRGB is brought inside
// by fromOKLCH (lightness and hue kept, chroma lowered), never clipped channel by channel; only
// one that lies outside by less than half a byte step in every channel (a text rounded to a few
// decimals) is clamped, since its bytes are already the colour it names. A text that is not
// valid UTF-8, or holds control characters other than white space between its first and last
// letter or digit, is not a colour; control characters at its ends are trimmed.
std::optional<RGBAColor> read(std::string_view text);

// The colour that an oklch() text of these coordinates and alpha reads as: inside sRGB (or outside
// by less than half a byte step) the colour itself, else OKLCH::toSRGB's (lightness and hue kept,
// chroma lowered) of the coordinates with a chroma above 0.5, beyond every sRGB colour's, lowered
// to 0.5 first. Alpha is clamped to 0...1.
RGBAColor fromOKLCH(const OKLCH& color, double alpha);

// CSS's hsl-to-rgb: hue in degrees (any), saturation and lightness in 0...1 → red, green, blue in
// 0...1 (outside it for a lightness outside 0...1 or a saturation above 1).
std::array<double, 3> hslToRgb(double hue, double saturation, double lightness);

} // namespace huewick::ColorText
