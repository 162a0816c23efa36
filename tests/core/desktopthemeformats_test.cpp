/*
 * Checks the KDE, GTK 4 and GTK 3 theme texts by parsing them back and measuring the colours they
 * hold. Two tests take a list of source colours, generate a light and a dark theme from each,
 * format the theme and hand the text to a small parser, which records format errors itself and
 * returns a map. They then compare map entries with the theme's roles and hold foregrounds to a
 * minimum contrast on their grounds. The other two tests use one source to pin how a fill is
 * turned into readable text and how line breaks in scheme names are handled. The helpers share no
 * state, and because they return values they report through non-fatal checks, so a caller carries
 * on after a failure.
 */
#include "palette/desktopthemeformats.h"

#include "color/oklch.h"
#include "palette/palettegenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using huewick::Appearance;
using huewick::RGBAColor;
using huewick::ThemePalette;
namespace Formats = huewick::DesktopThemeFormats;

namespace {

// Sources across the wheel and the ends (dark, light, grey, saturated, near-white), then a grid
// of the RGB cube in steps of 51.
std::vector<std::string> sources() {
    std::vector<std::string> out{"#6E56CF", "#808080", "#000000", "#FFFFFF", "#FFFF00",
                                 "#00FFFF", "#417E73", "#EFEFEF", "#1D6AD4", "#FF0000"};
    // Six steps per channel (0, 51, 102, 153, 204, 255) give 216 colours, 226 with the ten above.
    // The bounds are inclusive, so pure black, white and the primaries are in the grid too and a
    // few sources run twice.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                out.push_back(RGBAColor(r / 255.0, g / 255.0, b / 255.0).hex());
    return out;
}

RGBAColor role(const ThemePalette& theme, const std::string& id) {
    for (const auto& c : theme.colors)
        if (c.id == id)
            return c.color;
    // The failure is recorded but does not stop the test, so the default colour returned next only
    // lets the caller finish; its later comparisons say nothing about the theme.
    ADD_FAILURE() << "no role " << id;
    return {};
}

// An INI file as group → key → value, failing on a line that is neither.
std::map<std::string, std::map<std::string, std::string>> readIni(const std::string& text) {
    std::map<std::string, std::map<std::string, std::string>> out;
    std::istringstream in(text);
    // The group lives outside the loop because a key line belongs to the last header read.
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            group = line.substr(1, line.size() - 2);
            EXPECT_EQ(out.count(group), 0u) << "group twice: " << group;
            // Creates the entry at once, so a group without keys still counts in the map's size.
            out[group];
            continue;
        }
        // Only the first equals sign splits the line, so a value may hold further ones.
        const auto eq = line.find('=');
        EXPECT_NE(eq, std::string::npos) << line;
        EXPECT_FALSE(group.empty()) << line;
        // The check above does not leave the function. Without this skip, npos + 1 would wrap to 0
        // and the whole line would be stored as both key and value.
        if (eq == std::string::npos)
            continue;
        EXPECT_EQ(out[group].count(line.substr(0, eq)), 0u) << "key twice: " << line;
        out[group][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return out;
}

RGBAColor fromTriple(const std::string& text) {
    // Starting at -1 makes a number that was never read fail the range check below: "12,34" leaves
    // b at -1.
    int r = -1, g = -1, b = -1;
    char tail = 0;
    // The last %c is there to catch trailing text. "12,34,56" converts three items, while
    // "12,34,56x" converts four and fails.
    EXPECT_EQ(std::sscanf(text.c_str(), "%d,%d,%d%c", &r, &g, &b, &tail), 3) << text;
    for (int v : {r, g, b})
        EXPECT_TRUE(v >= 0 && v <= 255) << text;
    return RGBAColor(r / 255.0, g / 255.0, b / 255.0);
}

// `@define-color name #RRGGBB;` lines as name → colour; a line of another form fails.
std::map<std::string, RGBAColor> readDefines(const std::string& css) {
    std::map<std::string, RGBAColor> out;
    std::istringstream in(css);
    std::string line;
    while (std::getline(in, line)) {
        // The first closing mark must be the last two characters, so a comment with something
        // after it is not skipped but goes on to the checks below.
        if (line.rfind("/*", 0) == 0 && line.find("*/") == line.size() - 2)
            continue;
        // GTK 3's rules after the names use only names defined above them.
        if (line.empty() || line.find('{') != std::string::npos) {
            // Looks up each name after an @ in the rule, up to a semicolon, brace or space: "a {
            // color: @theme_fg_color; }" asks for theme_fg_color. An empty line has no @ and
            // passes straight through.
            for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + 1)) {
                const std::string name = line.substr(at + 1, line.find_first_of(";} ", at) - at - 1);
                EXPECT_EQ(out.count(name), 1u) << "rule uses an undefined name: " << name;
            }
            continue;
        }
        // The widths in the format leave one byte for the terminator: 63 of 64 for the name, 15 of
        // 16 for the colour. Change size and width together.
        char name[64] = {}, hex[16] = {};
        EXPECT_EQ(std::sscanf(line.c_str(), "@define-color %63s %15[#0-9A-F];", name, hex), 2) << line;
        // Needs its own check, since sscanf returns 2 whether or not the semicolon after the last
        // conversion matched.
        EXPECT_EQ(line.back(), ';') << line;
        EXPECT_EQ(out.count(name), 0u) << "defined twice: " << name;
        const auto color = RGBAColor::fromHex(hex);
        EXPECT_TRUE(color.has_value()) << line;
        if (color)
            out[name] = *color;
    }
    return out;
}

const char* const kKdeGroups[] = {"Colors:Window",    "Colors:View",    "Colors:Button",
                                  "Colors:Selection", "Colors:Tooltip", "Colors:Complementary",
                                  "Colors:Header"};

// A foreground key and the lowest contrast ratio it may have against its own group's
// BackgroundNormal.
struct Rule {
    const char* key;
    double minimum;
};
const Rule kKdeForegrounds[] = {
    {"ForegroundNormal", 7.0},  {"ForegroundInactive", 3.0}, {"ForegroundActive", 4.5},
    {"ForegroundLink", 4.5},    {"ForegroundVisited", 4.5},  {"ForegroundNegative", 4.5},
    {"ForegroundNeutral", 4.5}, {"ForegroundPositive", 4.5},
};

std::string label(const std::string& source, Appearance appearance) {
    return source + (appearance == Appearance::light ? " light" : " dark");
}

} // namespace

// Every group has every key, as r,g,b; each foreground reaches its ratio on its group's ground;
// grounds and decorations come from the roles.
TEST(DesktopThemeFormats, KdeSchemeHasEveryKeyAndEveryForegroundReadsOnItsGround) {
    for (const std::string& source : sources()) {
        const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex(source));
        for (const ThemePalette* theme : {&palette.lightTheme, &palette.darkTheme}) {
            SCOPED_TRACE(label(source, theme->appearance));
            const auto ini =
                readIni(Formats::kdeColorScheme(*theme, "HuewickLightAB12", "Huewick Violet Light"));
            // The seven colour groups and General; a group added to the format must be added to
            // kKdeGroups and counted here.
            EXPECT_EQ(ini.size(), 8u);
            // Fatal, because at() throws on a missing key.
            ASSERT_EQ(ini.count("General"), 1u);
            EXPECT_EQ(ini.at("General").at("ColorScheme"), "HuewickLightAB12");
            EXPECT_EQ(ini.at("General").at("Name"), "Huewick Violet Light");
            for (const char* group : kKdeGroups) {
                SCOPED_TRACE(group);
                ASSERT_EQ(ini.count(group), 1u);
                const auto& keys = ini.at(group);
                // Eight foregrounds, two backgrounds and two decorations.
                EXPECT_EQ(keys.size(), 12u);
                for (const char* key : {"BackgroundAlternate", "DecorationFocus", "DecorationHover"})
                    ASSERT_EQ(keys.count(key), 1u) << key;
                const RGBAColor ground = fromTriple(keys.at("BackgroundNormal"));
                for (const Rule& rule : kKdeForegrounds) {
                    ASSERT_EQ(keys.count(rule.key), 1u) << rule.key;
                    EXPECT_GE(fromTriple(keys.at(rule.key)).contrastRatio(ground), rule.minimum) << rule.key;
                }
                // Compared as hex because the file holds whole numbers from 0 to 255, while a role
                // may hold fractions between them.
                EXPECT_EQ(fromTriple(keys.at("DecorationFocus")).hex(), role(*theme, "primary").hex());
            }
            EXPECT_EQ(fromTriple(ini.at("Colors:View").at("BackgroundNormal")).hex(),
                      role(*theme, "background").hex());
            EXPECT_EQ(fromTriple(ini.at("Colors:Window").at("BackgroundNormal")).hex(),
                      role(*theme, "surface").hex());
            EXPECT_EQ(fromTriple(ini.at("Colors:View").at("ForegroundNormal")).hex(),
                      role(*theme, "text").hex());
        }
    }
}

// A role that is text already on its ground (the theme's text on its background) is written as
// it is; a fill used as text that falls short keeps its hue, only its lightness moved.
TEST(DesktopThemeFormats, AFillReadAsTextMovesOnlyItsLightness) {
    const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
    const RGBAColor ground = role(palette.lightTheme, "background");
    // The literal also pins the generated text role, so a change in the palette generator can fail
    // here with asText untouched.
    EXPECT_EQ(Formats::asText(role(palette.lightTheme, "text"), ground, 7).hex(), "#131121");

    const struct {
        RGBAColor fill;
        RGBAColor ground;
        double minimum;
    } cases[] = {
        {*RGBAColor::fromHex("#6E56CF"), *RGBAColor::fromHex("#131121"), 4.5}, // lighter on a dark ground
        {*RGBAColor::fromHex("#EDAA00"), *RGBAColor::fromHex("#F8F8FF"), 4.5}, // darker on a light ground
        {*RGBAColor::fromHex("#4DC157"), *RGBAColor::fromHex("#E8E8F6"), 7.0},
        {*RGBAColor::fromHex("#FF7264"), *RGBAColor::fromHex("#FFFFFF"), 4.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fill.hex() + " on " + c.ground.hex());
        // A fill that already passed would make the case meaningless, as the lightness is expected
        // to change.
        ASSERT_LT(c.fill.contrastRatio(c.ground), c.minimum);
        const RGBAColor text = Formats::asText(c.fill, c.ground, c.minimum);
        EXPECT_GE(text.contrastRatio(c.ground), c.minimum);
        const huewick::OKLCH before(c.fill), after(text);
        // A plain difference in degrees, so cases need hues away from the seam between 360 and 0.
        EXPECT_NEAR(after.hue, before.hue, 2.0);
        EXPECT_NE(after.lightness, before.lightness);
        // The first lightness that passes, not one far past it.
        const double step = after.lightness > before.lightness ? -0.025 : 0.025;
        const RGBAColor previous =
            huewick::OKLCH(after.lightness + step, before.chroma, before.hue).toSRGB(1);
        EXPECT_LT(previous.contrastRatio(c.ground), c.minimum);
    }
}

TEST(DesktopThemeFormats, GtkNamedColoursComeFromTheRolesAndRead) {
    for (const std::string& source : sources()) {
        const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex(source));
        for (const ThemePalette* theme : {&palette.lightTheme, &palette.darkTheme}) {
            SCOPED_TRACE(label(source, theme->appearance));
            const auto gtk4 = readDefines(Formats::gtk4Css(*theme));
            for (const char* name :
                 {"accent_color", "accent_bg_color", "accent_fg_color", "window_bg_color", "window_fg_color",
                  "view_bg_color", "view_fg_color", "headerbar_bg_color", "headerbar_fg_color",
                  "card_bg_color", "card_fg_color", "destructive_bg_color", "success_color", "warning_color",
                  "error_color"})
                ASSERT_EQ(gtk4.count(name), 1u) << name;
            // The accent ground must be the primary role itself, whereas accent_color is text on
            // the window and view grounds and is held only to its contrast.
            EXPECT_EQ(gtk4.at("accent_bg_color").hex(), role(*theme, "primary").hex());
            EXPECT_EQ(gtk4.at("view_bg_color").hex(), role(*theme, "background").hex());
            EXPECT_EQ(gtk4.at("window_bg_color").hex(), role(*theme, "surface").hex());
            EXPECT_EQ(gtk4.at("destructive_bg_color").hex(), role(*theme, "error").hex());
            // The accent, success, warning and error texts appear twice because one colour has to
            // read on both the window and the view ground.
            const struct {
                const char* fg;
                const char* bg;
                double minimum;
            } gtk4Rules[] = {
                {"window_fg_color", "window_bg_color", 7},
                {"view_fg_color", "view_bg_color", 7},
                {"headerbar_fg_color", "headerbar_bg_color", 7},
                {"card_fg_color", "card_bg_color", 7},
                {"accent_fg_color", "accent_bg_color", 4.5},
                {"destructive_fg_color", "destructive_bg_color", 4.5},
                {"accent_color", "window_bg_color", 4.5},
                {"accent_color", "view_bg_color", 4.5},
                {"success_color", "window_bg_color", 4.5},
                {"success_color", "view_bg_color", 4.5},
                {"warning_color", "window_bg_color", 4.5},
                {"warning_color", "view_bg_color", 4.5},
                {"error_color", "window_bg_color", 4.5},
                {"error_color", "view_bg_color", 4.5},
            };
            for (const auto& r : gtk4Rules)
                EXPECT_GE(gtk4.at(r.fg).contrastRatio(gtk4.at(r.bg)), r.minimum) << r.fg << " on " << r.bg;

            const auto gtk3 = readDefines(Formats::gtk3Css(*theme));
            // An exact count, unlike the GTK 4 check, which accepts further names.
            EXPECT_EQ(gtk3.size(), 11u);
            EXPECT_EQ(gtk3.at("theme_bg_color").hex(), role(*theme, "surface").hex());
            EXPECT_EQ(gtk3.at("theme_base_color").hex(), role(*theme, "background").hex());
            const struct {
                const char* fg;
                const char* bg;
                double minimum;
            } gtk3Rules[] = {
                {"theme_fg_color", "theme_bg_color", 7},
                {"theme_text_color", "theme_base_color", 7},
                {"theme_selected_fg_color", "theme_selected_bg_color", 7},
                {"insensitive_fg_color", "theme_bg_color", 3},
                {"success_color", "theme_base_color", 4.5},
                {"warning_color", "theme_bg_color", 4.5},
                {"error_color", "theme_base_color", 4.5},
            };
            for (const auto& r : gtk3Rules)
                EXPECT_GE(gtk3.at(r.fg).contrastRatio(gtk3.at(r.bg)), r.minimum) << r.fg << " on " << r.bg;
        }
    }
}

// A scheme's names are one line each, whatever the palette's name holds.
TEST(DesktopThemeFormats, KdeSchemeNamesStayOnTheirLine) {
    const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
    const auto ini =
        readIni(Formats::kdeColorScheme(palette.darkTheme, "Huewick\nDark", "Violet\r\n[Colors:View]\x1b"));
    EXPECT_EQ(ini.at("General").at("ColorScheme"), "Huewick Dark");
    // Carriage return, line feed and escape each become one space, which gives two spaces before
    // the bracket and one after it. Had the line feed gone through, the name would end at "Violet"
    // and the rest would be a line of its own.
    EXPECT_EQ(ini.at("General").at("Name"), "Violet  [Colors:View] ");
    EXPECT_EQ(ini.size(), 8u);
}
