#include "palette/desktopthemeformats.h"

#include "color/oklch.h"

#include <algorithm>
#include <array>
#include <string>

namespace huewick::DesktopThemeFormats {
namespace {

constexpr double kTextContrast = 7.0;
constexpr double kOtherContrast = 4.5;
constexpr double kInactiveContrast = 3.0;
constexpr double kLightnessStep = 0.025;

// The ten roles of a theme, by id; a role the theme lacks is black (themes always have all ten).
struct Roles {
    RGBAColor background, surface, text, primary, onPrimary, secondary, accent, success, warning, error;

    explicit Roles(const ThemePalette& theme) {
        const auto role = [&](std::string_view id) {
            for (const NamedColor& c : theme.colors)
                if (c.id == id)
                    return c.color;
            return RGBAColor(0, 0, 0);
        };
        background = role("background");
        surface = role("surface");
        text = role("text");
        primary = role("primary");
        onPrimary = role("on-primary");
        secondary = role("secondary");
        accent = role("accent");
        success = role("success");
        warning = role("warning");
        error = role("error");
    }
};

// The ratio of two colours as they are written: every file holds bytes, and a colour that passes
// before rounding can fall short after it.
double writtenRatio(const RGBAColor& first, const RGBAColor& second) {
    return first.byteRounded().contrastRatio(second.byteRounded());
}

// Whether text on `ground` gets more contrast by going lighter (white reaches more than black).
bool lightenOn(const RGBAColor& ground) {
    return RGBAColor(1, 1, 1).contrastRatio(ground) >= RGBAColor(0, 0, 0).contrastRatio(ground);
}

// `color` with its OKLCH lightness set to `lightness`, chroma and hue kept (then gamut-mapped).
RGBAColor withLightness(const RGBAColor& color, double lightness) {
    const OKLCH lch(color);
    return OKLCH(std::clamp(lightness, 0.0, 1.0), lch.chroma, lch.hue).toSRGB(1);
}

// `role` as text that reaches `minimum` on both grounds (two grounds of the same side: a
// window and a view).
RGBAColor asTextOnBoth(const RGBAColor& role, const RGBAColor& first, const RGBAColor& second,
                       double minimum) {
    return asText(asText(role, first, minimum), second, minimum);
}

// A dimmed text: `text` moved 40 % of the way to the ground's lightness, then as text at 3:1.
RGBAColor inactiveText(const RGBAColor& text, const RGBAColor& ground) {
    const double from = OKLCH(text).lightness;
    const double to = OKLCH(ground).lightness;
    return asText(withLightness(text, from + 0.4 * (to - from)), ground, kInactiveContrast);
}

// The selection's ground: the primary fill, its lightness moved away from its readable text
// until that text reaches 7:1 on it (a fill reaches only 4.5:1, and selected text is body text).
RGBAColor selectionGround(const RGBAColor& primary) {
    const RGBAColor text = primary.readableTextColor();
    const double step = text == RGBAColor::darkText() ? kLightnessStep : -kLightnessStep;
    RGBAColor fill = primary;
    double lightness = OKLCH(primary).lightness;
    while (writtenRatio(fill, text) < kTextContrast && lightness > 0 && lightness < 1) {
        lightness = std::clamp(lightness + step, 0.0, 1.0);
        fill = withLightness(primary, lightness);
    }
    return fill;
}

std::string bytes(const RGBAColor& color) {
    const auto [r, g, b] = color.bytes();
    return std::to_string(r) + ',' + std::to_string(g) + ',' + std::to_string(b);
}

// A name on one line of an INI file: line breaks and other control characters become spaces.
std::string oneLine(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

struct Group {
    std::string_view name;
    RGBAColor ground, alternate, text;
};

// One [Colors:…] group: every foreground is a role read as text on the group's ground.
void appendGroup(std::string& out, const Group& g, const Roles& roles) {
    const auto line = [&](std::string_view key, const RGBAColor& c) {
        out.append(key).append("=").append(bytes(c)).append("\n");
    };
    out.append("[Colors:").append(g.name).append("]\n");
    line("BackgroundAlternate", g.alternate);
    line("BackgroundNormal", g.ground);
    line("DecorationFocus", roles.primary);
    line("DecorationHover", roles.primary);
    line("ForegroundActive", asText(roles.primary, g.ground, kOtherContrast));
    line("ForegroundInactive", inactiveText(g.text, g.ground));
    line("ForegroundLink", asText(roles.primary, g.ground, kOtherContrast));
    line("ForegroundNegative", asText(roles.error, g.ground, kOtherContrast));
    line("ForegroundNeutral", asText(roles.warning, g.ground, kOtherContrast));
    line("ForegroundNormal", asText(g.text, g.ground, kTextContrast));
    line("ForegroundPositive", asText(roles.success, g.ground, kOtherContrast));
    line("ForegroundVisited", asText(roles.secondary, g.ground, kOtherContrast));
    out += '\n';
}

std::string defineColor(std::string_view name, const RGBAColor& color) {
    return "@define-color " + std::string(name) + ' ' + color.hex() + ";\n";
}

} // namespace

RGBAColor asText(const RGBAColor& role, const RGBAColor& ground, double minimum) {
    const RGBAColor opaque(role.red, role.green, role.blue, 1);
    if (writtenRatio(opaque, ground) >= minimum)
        return opaque;
    const double step = lightenOn(ground) ? kLightnessStep : -kLightnessStep;
    double lightness = OKLCH(opaque).lightness;
    RGBAColor candidate = opaque;
    // Lightness alone moves, until the rule is met or lightness reaches its end (where the colour
    // is white or black, the most any text can reach).
    while (writtenRatio(candidate, ground) < minimum && lightness > 0 && lightness < 1) {
        lightness = std::clamp(lightness + step, 0.0, 1.0);
        candidate = withLightness(opaque, lightness);
    }
    return candidate;
}

// How the ten roles fill a KDE scheme:
// - Window, Button, Tooltip and Header stand on the surface (the alternate is the background),
//   View on the background (the alternate is the surface): as in KDE's own schemes, views are the
//   lighter ground in a light scheme and the darker one in a dark scheme, as the theme's
//   background is against its surface.
// - Selection stands on the primary, moved until its text (the on-primary colour) reaches 7:1.
// - Complementary is the dark group in both schemes: the text role as ground with the background
//   as text in a light theme, the dark theme's own background and text in a dark one.
// - In every group: ForegroundNormal is the text (7:1), ForegroundInactive the text dimmed towards
//   the ground (3:1), Active and Link the primary, Visited the secondary, Negative the error,
//   Neutral the warning, Positive the success, each read as text on the group's ground (4.5:1);
//   DecorationFocus and DecorationHover are the primary fill itself.
std::string kdeColorScheme(const ThemePalette& theme, std::string_view schemeId,
                           std::string_view displayName) {
    const Roles r(theme);
    const RGBAColor selection = selectionGround(r.primary);
    const bool light = theme.appearance == Appearance::light;
    const Group complementary =
        light ? Group{"Complementary", r.text, withLightness(r.text, OKLCH(r.text).lightness + 0.06),
                      r.background}
              : Group{"Complementary", r.background, r.surface, r.text};
    const std::array<Group, 7> groups{{
        {"Button", r.surface, r.background, r.text},
        complementary,
        {"Header", r.surface, r.background, r.text},
        {"Selection", selection, selection, selection.readableTextColor()},
        {"Tooltip", r.surface, r.background, r.text},
        {"View", r.background, r.surface, r.text},
        {"Window", r.surface, r.background, r.text},
    }};
    std::string out;
    for (const Group& g : groups)
        appendGroup(out, g, r);
    out.append("[General]\nColorScheme=")
        .append(oneLine(schemeId))
        .append("\nName=")
        .append(oneLine(displayName));
    out.append("\n");
    return out;
}

// The named colours libadwaita reads from a user's gtk.css (libadwaita 1.0 and later: Debian 12
// has 1.2, Debian 13 1.7; from 1.6 on they are also what its CSS variables default to). GTK 4
// applications without libadwaita read the same names where their theme is Adwaita.
std::string gtk4Css(const ThemePalette& theme) {
    const Roles r(theme);
    std::string out = theme.appearance == Appearance::light
                          ? "/* Huewick light theme for libadwaita and GTK 4 */\n"
                          : "/* Huewick dark theme for libadwaita and GTK 4 */\n";
    out += defineColor("accent_color", asTextOnBoth(r.primary, r.surface, r.background, kOtherContrast));
    out += defineColor("accent_bg_color", r.primary);
    out += defineColor("accent_fg_color", r.onPrimary);
    out += defineColor("window_bg_color", r.surface);
    out += defineColor("window_fg_color", asText(r.text, r.surface, kTextContrast));
    out += defineColor("view_bg_color", r.background);
    out += defineColor("view_fg_color", asText(r.text, r.background, kTextContrast));
    out += defineColor("headerbar_bg_color", r.surface);
    out += defineColor("headerbar_fg_color", asText(r.text, r.surface, kTextContrast));
    out += defineColor("card_bg_color", r.background);
    out += defineColor("card_fg_color", asText(r.text, r.background, kTextContrast));
    out += defineColor("destructive_bg_color", r.error);
    // The error fill reaches 4.5:1 with one of the two text colours, not always with white.
    out += defineColor("destructive_fg_color", r.error.readableTextColor());
    out += defineColor("success_color", asTextOnBoth(r.success, r.surface, r.background, kOtherContrast));
    out += defineColor("warning_color", asTextOnBoth(r.warning, r.surface, r.background, kOtherContrast));
    out += defineColor("error_color", asTextOnBoth(r.error, r.surface, r.background, kOtherContrast));
    return out;
}

std::string gtk3Css(const ThemePalette& theme) {
    const Roles r(theme);
    const RGBAColor selection = selectionGround(r.primary);
    const double surfaceLightness = OKLCH(r.surface).lightness;
    const double towardText = 0.18 * (OKLCH(r.text).lightness - surfaceLightness);
    std::string out = theme.appearance == Appearance::light ? "/* Huewick light theme for GTK 3 */\n"
                                                            : "/* Huewick dark theme for GTK 3 */\n";
    out += defineColor("theme_bg_color", r.surface);
    out += defineColor("theme_fg_color", asText(r.text, r.surface, kTextContrast));
    out += defineColor("theme_base_color", r.background);
    out += defineColor("theme_text_color", asText(r.text, r.background, kTextContrast));
    out += defineColor("theme_selected_bg_color", selection);
    out += defineColor("theme_selected_fg_color", selection.readableTextColor());
    out += defineColor("insensitive_fg_color", inactiveText(r.text, r.surface));
    out += defineColor("borders", withLightness(r.surface, surfaceLightness + towardText));
    out += defineColor("success_color", asTextOnBoth(r.success, r.surface, r.background, kOtherContrast));
    out += defineColor("warning_color", asTextOnBoth(r.warning, r.surface, r.background, kOtherContrast));
    out += defineColor("error_color", asTextOnBoth(r.error, r.surface, r.background, kOtherContrast));
    // GTK 3's Adwaita defines these names for applications but paints its own widgets with
    // constants of its own, so the names alone change nothing there: these rules put them on its
    // windows, views, entries, header bars and selections (themes that read the names, such as
    // adw-gtk3, need none of them).
    out +=
        "\n"
        "window.background, .background { background-color: @theme_bg_color; color: @theme_fg_color; }\n"
        "headerbar, .titlebar { background: @theme_bg_color; color: @theme_fg_color; }\n"
        ".view, textview text, iconview, treeview.view, entry, list, row { background-color: "
        "@theme_base_color; "
        "color: @theme_text_color; }\n"
        "*:disabled { color: @insensitive_fg_color; }\n"
        ".view:selected, treeview.view:selected, row:selected, selection, entry selection { "
        "background-color: "
        "@theme_selected_bg_color; color: @theme_selected_fg_color; }\n"
        "separator, frame > border, scrolledwindow > undershoot, .frame { border-color: @borders; }\n"
        "notebook > header, notebook > stack { background-color: @theme_bg_color; color: @theme_fg_color; }\n"
        "notebook > header tab { color: @theme_fg_color; }\n"
        "headerbar button.titlebutton, headerbar .titlebutton { color: @theme_fg_color; }\n";
    return out;
}

// GNOME's accents as its Settings shows them (GNOME 47).
std::string_view nearestGnomeAccent(const RGBAColor& color) {
    struct Accent {
        std::string_view name;
        RGBAColor color;
    };
    static const std::array<Accent, 9> accents{{
        {"blue", *RGBAColor::fromHex("#3584E4")},
        {"teal", *RGBAColor::fromHex("#2190A4")},
        {"green", *RGBAColor::fromHex("#3A944A")},
        {"yellow", *RGBAColor::fromHex("#C88800")},
        {"orange", *RGBAColor::fromHex("#ED5B00")},
        {"red", *RGBAColor::fromHex("#E62D42")},
        {"pink", *RGBAColor::fromHex("#D56199")},
        {"purple", *RGBAColor::fromHex("#9141AC")},
        {"slate", *RGBAColor::fromHex("#6F8396")},
    }};
    const Accent* nearest = &accents.front();
    for (const Accent& a : accents)
        if (oklabDistance(color, a.color) < oklabDistance(color, nearest->color))
            nearest = &a;
    return nearest->name;
}

} // namespace huewick::DesktopThemeFormats
