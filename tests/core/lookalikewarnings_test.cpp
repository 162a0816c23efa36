#include "palette/lookalikewarnings.h"

#include "color/oklch.h"
#include "palette/palettegenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using huewick::ColorVision;
using huewick::NamedColor;
using huewick::OKLCH;
using huewick::RGBAColor;
using huewick::ThemePalette;
namespace Warnings = huewick::LookAlikeWarnings;

namespace {

ThemePalette theme(std::initializer_list<std::pair<const char*, RGBAColor>> fills) {
    ThemePalette t;
    t.colors.push_back({"background", "Background", RGBAColor(1, 1, 1), std::nullopt});
    for (const auto& [id, color] : fills) {
        std::string name = id;
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        t.colors.push_back({id, name, color, std::nullopt});
    }
    return t;
}

RGBAColor gray(double lightness) {
    return OKLCH(lightness, 0, 0).toSRGB(1);
}

const Warnings::Warning* find(const std::vector<Warnings::Warning>& warnings, ColorVision vision) {
    for (const auto& w : warnings)
        if (w.vision == vision)
            return &w;
    return nullptr;
}

// The default palette: nothing alike with normal vision in either theme, and the red-green pair
// of the status colours alike with deuteranopia.
TEST(LookAlikeWarnings, DefaultPalette) {
    const auto palette = huewick::PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
    for (const ThemePalette* t : {&palette.lightTheme, &palette.darkTheme}) {
        const auto warnings = Warnings::forTheme(*t);
        EXPECT_EQ(find(warnings, ColorVision::normal), nullptr);
        const auto* deutan = find(warnings, ColorVision::deuteranopia);
        ASSERT_NE(deutan, nullptr);
        bool successWithError = false;
        for (const auto& group : deutan->groups)
            successWithError |= std::find(group.begin(), group.end(), "Success") != group.end() &&
                                std::find(group.begin(), group.end(), "Error") != group.end();
        EXPECT_TRUE(successWithError) << deutan->text;
        EXPECT_EQ(find(warnings, ColorVision::tritanopia), nullptr);
    }
}

// A red and a green of equal OKLab lightness (#BD6254, #4D9351), the other fills greys far apart
// in lightness: alike with deuteranopia (0.010 apart) and without colour (0.026), but not with
// normal vision (0.20), tritanopia (0.23) or protanopia, to whom the red looks darker (0.087).
TEST(LookAlikeWarnings, RedAndGreenOfEqualLightnessCollide) {
    const ThemePalette t = theme({{"primary", OKLCH(0.6, 0.12, 30).toSRGB(1)},
                                  {"secondary", gray(0.1)},
                                  {"accent", gray(0.25)},
                                  {"success", OKLCH(0.6, 0.12, 145).toSRGB(1)},
                                  {"warning", gray(0.4)},
                                  {"error", gray(0.85)}});
    const auto warnings = Warnings::forTheme(t);
    ASSERT_EQ(warnings.size(), 2u);
    const ColorVision expected[] = {ColorVision::deuteranopia, ColorVision::achromatopsia};
    const char* texts[] = {"Primary and Success look alike with deuteranopia",
                           "Primary and Success look alike with achromatopsia"};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(warnings[i].vision, expected[i]);
        EXPECT_EQ(warnings[i].text, texts[i]);
        EXPECT_EQ(warnings[i].groups, (std::vector<std::vector<std::string>>{{"Primary", "Success"}}));
    }
}

// Fills alike through a chain form one group; separate groups are joined with "; "; roles the
// theme lacks are left out, and a theme with no fills has nothing to warn about.
TEST(LookAlikeWarnings, GroupsAndTheirText) {
    const ThemePalette chained = theme({{"primary", gray(0.50)},
                                        {"secondary", gray(0.53)},
                                        {"accent", gray(0.56)}, // 0.06 from Primary, alike through Secondary
                                        {"success", OKLCH(0.6, 0.25, 29).toSRGB(1)},
                                        {"error", OKLCH(0.61, 0.25, 29).toSRGB(1)}});
    const auto warnings = Warnings::forTheme(chained);
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0].vision, ColorVision::normal);
    EXPECT_EQ(warnings[0].text,
              "Primary, Secondary and Accent; Success and Error look alike with normal vision");
    EXPECT_TRUE(Warnings::forTheme(theme({})).empty());
    EXPECT_TRUE(Warnings::forTheme(theme({{"primary", gray(0.5)}})).empty());
}

// The threshold splits at the distance: just under it is alike, just over it is not.
TEST(LookAlikeWarnings, Threshold) {
    for (const auto& [step, alike] :
         {std::pair{Warnings::kThreshold * 0.9, true}, {Warnings::kThreshold * 1.1, false}}) {
        const RGBAColor a = gray(0.5), b = gray(0.5 + step);
        ASSERT_NEAR(huewick::oklabDistance(a, b), step, 0.002);
        EXPECT_EQ(find(Warnings::forTheme(theme({{"primary", a}, {"error", b}})), ColorVision::normal) !=
                      nullptr,
                  alike);
    }
}

} // namespace
