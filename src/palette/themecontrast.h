#pragma once

#include "palette/themepalette.h"

#include <optional>
#include <string>
#include <vector>

// The contrast figures a theme shows: for each role that carries a contrast (its detail mentions
// "contrast"), the WCAG 2 ratio and the APCA lightness contrast of the role as text on its ground.
namespace huewick::ThemeContrast {

struct Figure {
    std::string roleId;
    double ratio;             // WCAG 2
    std::optional<double> lc; // APCA, signed; absent when the theme lacks the ground
    std::string label;        // "17.5:1 · Lc 98", "17.6:1 · Lc −104"; the detail without a ground
    std::string spokenText;   // "Text on Background: contrast ratio 17.5 to 1, APCA lightness contrast 98"
};

// The ground a text role is read on: "background" for "text", "<x>" for "on-<x>".
std::optional<std::string> groundId(const std::string& roleId);

// The figures in role order.
std::vector<Figure> figures(const ThemePalette& theme);

} // namespace huewick::ThemeContrast
