/*
 * Turns a theme's contrast-bearing roles into numbers and texts for display. A role's id leads to
 * the id of its ground, which is looked up in the same theme; the two colours then give both
 * measures, and the same rounded digits serve the label and the spoken text.
 */
#include "palette/themecontrast.h"

#include "color/apcacontrast.h"
#include "color/decimaltext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace huewick::ThemeContrast {
namespace {

std::string oneDecimal(double value) {
    return fixedDecimal(value, 1);
}

const NamedColor* roleById(const ThemePalette& theme, const std::string& id) {
    const auto it = std::find_if(theme.colors.begin(), theme.colors.end(),
                                 [&](const NamedColor& c) { return c.id == id; });
    return it == theme.colors.end() ? nullptr : &*it;
}

} // namespace

std::optional<std::string> groundId(const std::string& roleId) {
    if (roleId == "text")
        return std::string("background");
    // The length test keeps a bare "on-" from naming an empty ground.
    if (roleId.rfind("on-", 0) == 0 && roleId.size() > 3)
        return roleId.substr(3);
    return std::nullopt;
}

std::vector<Figure> figures(const ThemePalette& theme) {
    std::vector<Figure> out;
    for (const NamedColor& role : theme.colors) {
        if (!role.detail || role.detail->find("contrast") == std::string::npos)
            continue;
        const auto ground = groundId(role.id);
        const NamedColor* groundRole = ground ? roleById(theme, *ground) : nullptr;
        if (!groundRole) {
            // The ratio of 0 stands for "not measured" here, as the absent lc does; both texts
            // fall back on the role's detail.
            out.push_back({role.id, 0, std::nullopt, *role.detail, role.name + ": " + *role.detail});
            continue;
        }
        const double ratio = role.color.contrastRatio(groundRole->color);
        // Unlike in the ratio, the order matters here: text first, then ground, since the sign of
        // Lc depends on it.
        const double lc = apcaContrast(role.color, groundRole->color);
        // Whole Lc, rounded half away from zero; a minus sign (U+2212) for light text on dark.
        const long long whole = std::llround(lc);
        // The sign is tested after rounding, so an Lc of -0.4 shows as 0 without a minus.
        const std::string magnitude = std::to_string(std::llabs(whole));
        const std::string ratioText = oneDecimal(ratio);
        std::string shown = ratioText;
        shown.append(":1 \u00B7 Lc ").append(whole < 0 ? "\u2212" : "").append(magnitude);
        std::string spoken = role.name;
        spoken.append(" on ").append(groundRole->name).append(": contrast ratio ").append(ratioText);
        spoken.append(" to 1, APCA lightness contrast ").append(whole < 0 ? "minus " : "").append(magnitude);
        out.push_back({role.id, ratio, lc, std::move(shown), std::move(spoken)});
    }
    return out;
}

} // namespace huewick::ThemeContrast
