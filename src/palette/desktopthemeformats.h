#pragma once

#include "palette/themepalette.h"

#include <string>
#include <string_view>

namespace huewick {

// A theme of a generated palette as the colour files of desktop toolkits: a KDE colour scheme,
// libadwaita's and GTK 4's named colours, GTK 3's (Adwaita's) named colours. Pure: the texts only;
// writing and applying them is the desktop-colours part's work.
namespace DesktopThemeFormats {

// The role `roleId` of the theme as text on `ground`: the role itself when it reaches `minimum`
// (a WCAG 2 ratio) there; otherwise its OKLCH lightness alone moves, in steps of 0.025 towards
// white on a dark ground and towards black on a light one, until it does. Fills made for the
// theme (success, warning, error, the accents) are read as text this way.
RGBAColor asText(const RGBAColor& role, const RGBAColor& ground, double minimum);

// The theme as a KDE colour scheme (`.colors`): [General] with ColorScheme = `schemeId` and
// Name = `displayName`, then the groups Window, View, Button, Selection, Tooltip, Complementary
// and Header, each with its backgrounds, foregrounds and decorations as "r,g,b". In every group
// ForegroundNormal reaches 7:1 on BackgroundNormal, ForegroundInactive 3:1 and the others 4.5:1.
// Line breaks and control characters in the two names become spaces.
std::string kdeColorScheme(const ThemePalette& theme, std::string_view schemeId,
                           std::string_view displayName);

// The theme as `@define-color` lines of the named colours libadwaita and GTK 4 read
// (accent_color, accent_bg_color, window_bg_color, view_fg_color, …), for a colors.css.
std::string gtk4Css(const ThemePalette& theme);

// The theme as `@define-color` lines of GTK 3's Adwaita names (theme_bg_color, theme_fg_color,
// theme_selected_bg_color, borders, …), for a colors.css.
std::string gtk3Css(const ThemePalette& theme);

// The named GNOME accent ("blue", "teal", "green", "yellow", "orange", "red", "pink", "purple",
// "slate") nearest `color` in OKLab.
std::string_view nearestGnomeAccent(const RGBAColor& color);

} // namespace DesktopThemeFormats
} // namespace huewick
