#pragma once

#include "color/rgbacolor.h"

#include <optional>
#include <string_view>

// The 148 named colours of CSS (CSS Color 4, the X11 names with rebeccapurple).
namespace huewick::CssNamedColors {

// The opaque colour of a lower-case name ("rebeccapurple"), or nullopt for any other text.
std::optional<RGBAColor> find(std::string_view lowerCaseName);

} // namespace huewick::CssNamedColors
