#pragma once

#include "palette/appearance.h"
#include "palette/namedcolor.h"

#include <optional>
#include <string_view>
#include <vector>

namespace huewick {

// One interface theme: its semantic roles in display order. Identified by its appearance.
struct ThemePalette {
    Appearance appearance = Appearance::light;
    std::vector<NamedColor> colors;

    // The colour of the first role whose name equals `name` exactly, or nullopt.
    std::optional<RGBAColor> color(std::string_view name) const;

    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::ThemePalette> {
    std::size_t operator()(const huewick::ThemePalette& t) const noexcept {
        std::size_t h = huewick::hashCombine(0, huewick::rawValue(t.appearance));
        for (const auto& c : t.colors)
            h = huewick::hashCombine(h, std::hash<huewick::NamedColor>{}(c));
        return h;
    }
};
