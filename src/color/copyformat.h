#pragma once

#include "color/rgbacolor.h"

#include <optional>
#include <string>
#include <string_view>

namespace huewick {

// The text forms a colour is copied in: "#6E56CF" (with its alpha pair when below 1), "rgb(…)",
// "hsl(…)", "oklch(…)". Each text reads back to the bytes of the hex form, alpha included.
enum class CopyFormat { hex, rgb, hsl, oklch };

// The colour's text in that form (CssFormat's hex, rgb, hsl or oklch text).
std::string copyText(const RGBAColor& color, CopyFormat format);

// The form named "hex", "rgb", "hsl" or "oklch"; nullopt for any other name.
std::optional<CopyFormat> copyFormatFromName(std::string_view name);

} // namespace huewick
