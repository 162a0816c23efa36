#include "palette/themecontrast.h"

#include "palette/palettegenerator.h"

#include "testlocale.h"

#include <gtest/gtest.h>

#include <algorithm>

using huewick::RGBAColor;
namespace ThemeContrast = huewick::ThemeContrast;

namespace {

// The default themes: ratios as the generator's details give them, Lc as the apca-w3 package
// gives it for the same pairs (#131121 on #F8F8FF 101.26, #FBFBFC on #6E56CF −79.24,
// #EDECFF on #050509 −96.51, #09090A on #9B8AFF 50.02).
TEST(ThemeContrast, DefaultThemes) {
    const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
    const auto light = ThemeContrast::figures(palette.lightTheme);
    const auto dark = ThemeContrast::figures(palette.darkTheme);
    ASSERT_EQ(light.size(), 2u);
    ASSERT_EQ(dark.size(), 2u);
    const struct {
        const ThemeContrast::Figure& figure;
        const char* id;
        const char* label;
        const char* spoken;
    } cases[] = {
        {light[0], "text", "17.5:1 \u00B7 Lc 101",
         "Text on Background: contrast ratio 17.5 to 1, APCA lightness contrast 101"},
        {light[1], "on-primary", "5.2:1 \u00B7 Lc \u221279",
         "On primary on Primary: contrast ratio 5.2 to 1, APCA lightness contrast minus 79"},
        {dark[0], "text", "17.6:1 \u00B7 Lc \u221297",
         "Text on Background: contrast ratio 17.6 to 1, APCA lightness contrast minus 97"},
        {dark[1], "on-primary", "7.1:1 \u00B7 Lc 50",
         "On primary on Primary: contrast ratio 7.1 to 1, APCA lightness contrast 50"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.figure.roleId, c.id);
        EXPECT_EQ(c.figure.label, c.label);
        EXPECT_EQ(c.figure.spokenText, c.spoken);
    }
}

TEST(ThemeContrast, GroundsAndRolesWithoutOne) {
    EXPECT_EQ(ThemeContrast::groundId("text"), "background");
    EXPECT_EQ(ThemeContrast::groundId("on-primary"), "primary");
    EXPECT_EQ(ThemeContrast::groundId("on-"), std::nullopt);
    EXPECT_EQ(ThemeContrast::groundId("primary"), std::nullopt);

    // A role whose ground is missing shows its detail as it is; roles without "contrast" none.
    huewick::ThemePalette t;
    t.colors = {{"text", "Text", RGBAColor(0, 0, 0), std::string("21.0:1 contrast")},
                {"accent", "Accent", RGBAColor(1, 0, 0), std::string("bold")}};
    const auto figures = ThemeContrast::figures(t);
    ASSERT_EQ(figures.size(), 1u);
    EXPECT_EQ(figures[0].label, "21.0:1 contrast");
    EXPECT_FALSE(figures[0].lc.has_value());
}

// The figures the themes spell, "17.5:1 contrast" and "17.5:1 · Lc 101", are the same in a German
// locale, whose decimal comma a number written through the C library's locale would take.
TEST(ThemeContrast, TextsAreTheSameInEveryLocale) {
    const RGBAColor source = *RGBAColor::fromHex("#6E56CF");
    const auto inC = huewick::PaletteGenerator::generate(source);
    const auto figuresInC = ThemeContrast::figures(inC.darkTheme);
    const huewick::test::GermanNumbers german;
    if (!german.active())
        GTEST_SKIP() << huewick::test::kGermanLocale
                     << " is not installed (scripts/install-deps generates it)";
    const auto inGerman = huewick::PaletteGenerator::generate(source);
    EXPECT_EQ(inGerman, inC);
    const auto text = std::find_if(inGerman.lightTheme.colors.begin(), inGerman.lightTheme.colors.end(),
                                   [](const huewick::NamedColor& c) { return c.id == "text"; });
    ASSERT_NE(text, inGerman.lightTheme.colors.end());
    EXPECT_EQ(text->detail, "17.5:1 contrast");
    const auto figures = ThemeContrast::figures(inGerman.darkTheme);
    ASSERT_EQ(figures.size(), figuresInC.size());
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures[i].label, figuresInC[i].label);
        EXPECT_EQ(figures[i].spokenText, figuresInC[i].spokenText);
    }
    EXPECT_EQ(ThemeContrast::figures(inGerman.lightTheme)[0].label, "17.5:1 · Lc 101");
}

} // namespace
