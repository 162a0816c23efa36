/*
 * Finds a role's colour by a linear scan that compares names, not ids.
 */
#include "palette/themepalette.h"

namespace huewick {

std::optional<RGBAColor> ThemePalette::color(std::string_view name) const {
    for (const NamedColor& entry : colors)
        if (entry.name == name)
            return entry.color;
    return std::nullopt;
}

} // namespace huewick
