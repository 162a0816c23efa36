/*
 * Pins the colours, labels and contrast notes that PaletteGenerator derives from a source colour,
 * and checks the contrast rules behind them. The fixture tests compare one generated palette with
 * literal tables, while the others pick sources or helper arguments that sit on an edge of a rule.
 * Themes are read by position here, so the order of their ten roles is part of what is tested: 0
 * is the background, 2 the text, 3 the primary and 4 the text on it. Contrast is measured on exact
 * channels and again on byte-rounded ones, because rounding to hex can push a passing pair below
 * its limit.
 */
#include "color/oklch.h"
#include "fixturerows.h"
#include "palette/palettegenerator.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace huewick;

namespace {

// The text must be a colour that fromHex accepts, because the optional is dereferenced without a
// check. That holds for the literals below and is also required of each field in the theme
// fixture.
RGBAColor hex(const char* text) {
    return *RGBAColor::fromHex(text);
}

// One row of a literal table, holding the texts a NamedColor should carry. Alpha has no column
// because expectColors requires 1.0 for each entry.
struct Expected {
    const char* id;
    const char* name;
    const char* hex;
    const char* detail; // nullptr: absent
};

// Compares by position, so a reordered section fails even if it holds the same colours. The size
// assertion comes first because the loop indexes actual with the length of expected; when it fails
// it leaves this helper only, and the calling test goes on with its next section.
void expectColors(const std::vector<NamedColor>& actual, const std::vector<Expected>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Adds the entry's id to any failure below, which would otherwise report only a line
        // shared by all tables.
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(actual[i].id, expected[i].id);
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].color.hex(), expected[i].hex);
        EXPECT_EQ(actual[i].color.alpha, 1.0);
        // A null detail demands an absent optional, so an entry with an empty string as its detail
        // would fail here.
        if (expected[i].detail)
            EXPECT_EQ(actual[i].detail, std::optional<std::string>(expected[i].detail));
        else
            EXPECT_FALSE(actual[i].detail.has_value());
    }
}

// GoogleTest builds a new fixture object for each test, so the palette is generated afresh each
// time and no test can see changes made by another.
class DefaultSource : public ::testing::Test {
  protected:
    GeneratedPalette palette = PaletteGenerator::generate(hex("#6E56CF"));
};

TEST_F(DefaultSource, NameAndSource) {
    EXPECT_EQ(palette.sourceName, "Violet");
    EXPECT_EQ(palette.source, hex("#6E56CF"));
}

TEST_F(DefaultSource, Harmonies) {
    // Asserted rather than expected, since the code below indexes sections 0 to 4.
    ASSERT_EQ(palette.harmonySections.size(), 5u);
    const char* ids[] = {"complementary", "analogous", "split-complementary", "triadic", "tetradic"};
    const char* titles[] = {"Complementary", "Analogous", "Split complementary", "Triadic", "Tetradic"};
    const char* subtitles[] = {"Direct contrast across the hue wheel", "Low-friction neighboring hues",
                               "Contrast with a more forgiving balance", "Three evenly spaced accents",
                               "A rectangular four-color system"};
    // The three arrays run in parallel, and their order is also the order in which the generator
    // must return the sections.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(palette.harmonySections[i].id, ids[i]);
        EXPECT_EQ(palette.harmonySections[i].title, titles[i]);
        EXPECT_EQ(palette.harmonySections[i].subtitle, subtitles[i]);
    }
    expectColors(palette.harmonySections[0].colors, {{"complementary.0", "Base", "#6E56CF", "Source"},
                                                     {"complementary.1", "Complement", "#767300", "+180°"}});
    // The base is not always first: here it sits between its two neighbours. The negative angle is
    // written with the minus sign U+2212, not with an ASCII hyphen, and the comparison is on
    // bytes.
    expectColors(palette.harmonySections[1].colors, {{"analogous.0", "Left", "#1D6AD4", "\u221230°"},
                                                     {"analogous.1", "Base", "#6E56CF", "Source"},
                                                     {"analogous.2", "Right", "#9844B1", "+30°"}});
    expectColors(palette.harmonySections[2].colors,
                 {{"split-complementary.0", "Base", "#6E56CF", "Source"},
                  {"split-complementary.1", "Split left", "#936500", "+150°"},
                  {"split-complementary.2", "Split right", "#348400", "+210°"}});
    expectColors(palette.harmonySections[3].colors, {{"triadic.0", "Base", "#6E56CF", "Source"},
                                                     {"triadic.1", "Triad two", "#B14E00", "+120°"},
                                                     {"triadic.2", "Triad three", "#008363", "+240°"}});
    // Equal angles must give equal colours across sections: +180° is #767300 here and in the
    // complementary pair, and +240° is #008363 here and in the triad.
    expectColors(palette.harmonySections[4].colors, {{"tetradic.0", "Base", "#6E56CF", "Source"},
                                                     {"tetradic.1", "Tetrad two", "#B43581", "+60°"},
                                                     {"tetradic.2", "Tetrad three", "#767300", "+180°"},
                                                     {"tetradic.3", "Tetrad four", "#008363", "+240°"}});
}

TEST_F(DefaultSource, MonochromaticAndTonal) {
    EXPECT_EQ(palette.monochromatic.id, "monochromatic");
    EXPECT_EQ(palette.monochromatic.title, "Monochromatic");
    EXPECT_EQ(palette.monochromatic.subtitle, "One hue, shaped through perceptual lightness");
    // The Base step is the source itself, and its label L 54 is the source's own lightness as a
    // rounded percentage.
    expectColors(palette.monochromatic.colors, {{"monochromatic.0", "Air", "#EAE8FF", "L 94"},
                                                {"monochromatic.1", "Mist", "#C1BCF9", "L 82"},
                                                {"monochromatic.2", "Base", "#6E56CF", "L 54"},
                                                {"monochromatic.3", "Deep", "#432891", "L 38"},
                                                {"monochromatic.4", "Ink", "#1D044C", "L 22"}});
    EXPECT_EQ(palette.tonal.id, "tonal");
    EXPECT_EQ(palette.tonal.title, "Tonal scale");
    EXPECT_EQ(palette.tonal.subtitle, "Interface-ready steps from 50 through 950");
    // No step reproduces the source #6E56CF, not even 500, because the lightness of each step
    // comes from the scale and not from the source.
    expectColors(palette.tonal.colors, {{"tone.50", "50", "#F4F4FF", "Tone 50"},
                                        {"tone.100", "100", "#E3E1FE", "Tone 100"},
                                        {"tone.200", "200", "#CBC7F9", "Tone 200"},
                                        {"tone.300", "300", "#B1AAF1", "Tone 300"},
                                        {"tone.400", "400", "#9588E9", "Tone 400"},
                                        {"tone.500", "500", "#7B65DF", "Tone 500"},
                                        {"tone.600", "600", "#634ABF", "Tone 600"},
                                        {"tone.700", "700", "#4A3399", "Tone 700"},
                                        {"tone.800", "800", "#311D6C", "Tone 800"},
                                        {"tone.900", "900", "#1B0B45", "Tone 900"},
                                        {"tone.950", "950", "#0C0228", "Tone 950"}});
}

TEST_F(DefaultSource, Themes) {
    EXPECT_EQ(palette.lightTheme.appearance, Appearance::light);
    EXPECT_EQ(palette.darkTheme.appearance, Appearance::dark);
    // Only text and on-primary carry a contrast note. The first is the ratio of text to
    // background, the second that of on-primary to primary: with luminances of about 0.967 and
    // 0.1448, (0.967 + 0.05) / (0.1448 + 0.05) gives about 5.2. The source already passes as a
    // fill, so the light primary is still #6E56CF.
    expectColors(palette.lightTheme.colors, {{"background", "Background", "#F8F8FF", nullptr},
                                             {"surface", "Surface", "#E8E8F6", nullptr},
                                             {"text", "Text", "#131121", "17.5:1 contrast"},
                                             {"primary", "Primary", "#6E56CF", nullptr},
                                             {"on-primary", "On primary", "#FBFBFC", "5.2:1 contrast"},
                                             {"secondary", "Secondary", "#A14077", nullptr},
                                             {"accent", "Accent", "#6A6700", nullptr},
                                             {"success", "Success", "#00721B", nullptr},
                                             {"warning", "Warning", "#775300", nullptr},
                                             {"error", "Error", "#AC1C19", nullptr}});
    // Here the primary is lighter than the source, which turns the better text on it from the
    // light one to the dark #09090A.
    expectColors(palette.darkTheme.colors, {{"background", "Background", "#050509", nullptr},
                                            {"surface", "Surface", "#11101A", nullptr},
                                            {"text", "Text", "#EDECFF", "17.6:1 contrast"},
                                            {"primary", "Primary", "#9B8AFF", nullptr},
                                            {"on-primary", "On primary", "#09090A", "7.1:1 contrast"},
                                            {"secondary", "Secondary", "#E57DB4", nullptr},
                                            {"accent", "Accent", "#B5B100", nullptr},
                                            {"success", "Success", "#4DC157", nullptr},
                                            {"warning", "Warning", "#EDAA00", nullptr},
                                            {"error", "Error", "#FF7264", nullptr}});
}

TEST(PaletteGenerator, ReadableFillCorrections) {
    // Gray: the muted rose primary is darkened one step; the light text reaches 4.9:1.
    const GeneratedPalette gray = PaletteGenerator::generate(hex("#808080"));
    EXPECT_EQ(gray.sourceName, "Neutral Gray");
    // Entry 3 is the primary and entry 4 the text placed on it, so the two have to be checked as a
    // pair.
    EXPECT_EQ(gray.lightTheme.colors[3].color.hex(), "#A25971");
    EXPECT_EQ(gray.lightTheme.colors[4].color, RGBAColor::lightText());
    EXPECT_EQ(gray.lightTheme.colors[4].detail, std::optional<std::string>("4.9:1 contrast"));
    // The tonal scale of a gray source is tinted rose like the primary, whereas its harmonies
    // below stay gray.
    EXPECT_EQ(gray.tonal.colors[0].color.hex(), "#FDF2F5");
    // Turning the hue of a colour without chroma changes nothing, so each harmony entry falls back
    // on the same gray.
    for (const auto& section : gray.harmonySections)
        for (const auto& c : section.colors)
            EXPECT_EQ(c.color.hex(), "#808080");

    // #417E73: lightened one step; the dark text becomes the better one.
    const GeneratedPalette teal = PaletteGenerator::generate(hex("#417E73"));
    EXPECT_EQ(teal.lightTheme.colors[3].color.hex(), "#168B7B");
    // Lightening the fill also changes which text is better, so on-primary must be chosen after
    // the correction and not from the raw source.
    EXPECT_EQ(teal.lightTheme.colors[4].color, RGBAColor::darkText());
    EXPECT_EQ(teal.lightTheme.colors[4].detail, std::optional<std::string>("4.8:1 contrast"));
}

TEST(PaletteGenerator, EnsureReadableFillKeepsPassingFillsAndMakesCorrectedOnesOpaque) {
    const RGBAColor translucentBlack(0, 0, 0, 0.4);
    // Black passes with the light text at once, so it comes back untouched, its alpha of 0.4
    // included.
    EXPECT_EQ(PaletteGenerator::ensureReadableFill(translucentBlack), translucentBlack);
    // A corrected fill comes back opaque.
    // The muted rose of a gray source (about 4.4:1 with either text colour), half transparent.
    const RGBAColor halfGray = OKLCH(0.58, 0.1, 0).toSRGB(0.5);
    const RGBAColor corrected = PaletteGenerator::ensureReadableFill(halfGray);
    EXPECT_NE(corrected, halfGray);
    EXPECT_EQ(corrected.alpha, 1.0);
    // The text colour is asked of the corrected fill, since a correction can turn the better
    // choice from light to dark.
    EXPECT_GE(corrected.contrastRatio(corrected.readableTextColor()), 4.5);
}

TEST(PaletteGenerator, EnsureContrastStepsAndFallsBack) {
    const RGBAColor white(1, 1, 1), black(0, 0, 0), mid(0.5, 0.5, 0.5);
    // Black on white measures 21:1, far above 7, so the colour is returned without a step.
    EXPECT_EQ(PaletteGenerator::ensureContrast(black, white, 7), black);
    // Unreachable targets fall back to white on dark and black on light backgrounds.
    EXPECT_EQ(PaletteGenerator::ensureContrast(mid, black, 22), RGBAColor(1, 1, 1, 1));
    // A target of 22 lies above 21:1, the largest ratio two colours can have, so no amount of
    // stepping can meet it and the fallback has to end the search.
    EXPECT_EQ(PaletteGenerator::ensureContrast(mid, white, 22), RGBAColor(0, 0, 0, 1));
    // Mid gray on black measures about 5.3:1, from (0.214 + 0.05) / 0.05, so it misses 7 and has
    // to be lightened, but white is not needed to reach the target.
    const RGBAColor lifted = PaletteGenerator::ensureContrast(mid, black, 7);
    EXPECT_GE(lifted.contrastRatio(black), 7.0);
    EXPECT_GT(lifted.relativeLuminance(), mid.relativeLuminance());
}

// Every contrast rule of a theme, on the bytes its hex texts deliver: text against background at 7,
// each corrected fill against its better text colour at 4.5.
bool rulesHoldOnBytes(const std::vector<RGBAColor>& roles) {
    // Rounds a colour to the 8-bit channels that its hex text can express, so the ratios below are
    // those a reader of the hex would measure.
    const auto bytes = [](const RGBAColor& c) { return c.byteRounded(); };
    if (bytes(roles[2]).contrastRatio(bytes(roles[0])) < 7)
        return false;
    // These are the positions of primary, secondary, accent, success, warning and error. Position
    // 1 is the surface, which has no rule here, and position 4 is itself a text colour.
    for (std::size_t fill : {3, 5, 6, 7, 8, 9})
        if (bytes(roles[fill]).contrastRatio(bytes(roles[fill].readableTextColor())) < 4.5)
            return false;
    return true;
}

// Keeps the order of the theme, which rulesHoldOnBytes depends on because it finds roles by index.
std::vector<RGBAColor> roleColors(const ThemePalette& theme) {
    std::vector<RGBAColor> out;
    for (const NamedColor& c : theme.colors)
        out.push_back(c.color);
    return out;
}

// Light primaries that reach 4.5:1 with their text on the exact channels but only 4.48-4.4999:1 on
// the bytes (#A7693C on #09090A measures 4.4821). Each now takes the next step; the expected values
// come from the independent implementation in tests/crosscheck.
TEST(PaletteGenerator, ContrastHoldsOnTheDeliveredBytes) {
    struct Case {
        const char* source;
        const char* primary;
        const char* onPrimary;
        const char* detail;
    };
    const Case cases[] = {
        {"#E0A57C", "#9F6234", "#FBFBFC", "4.8:1 contrast"}, // was #A7693C: 4.4821 on bytes
        {"#DE5114", "#D84E12", "#09090A", "4.8:1 contrast"}, // was #CF4600
        {"#787878", "#B0657D", "#09090A", "4.7:1 contrast"}, // was #A85E76
        {"#396FDF", "#4077E8", "#09090A", "4.8:1 contrast"}, // was the source itself: 4.4992
        {"#E25D4D", "#D45041", "#09090A", "4.8:1 contrast"},
        {"#A39BE5", "#7168AD", "#FBFBFC", "4.8:1 contrast"},
        {"#C9537F", "#C9537F", "#09090A", "4.7:1 contrast"}, // the raw primary #C04B77 is lightened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The temporary palette ends with this statement, so the light theme is taken out as a
        // value of its own.
        const ThemePalette light = PaletteGenerator::generate(hex(c.source)).lightTheme;
        const RGBAColor primary = light.colors[3].color;
        EXPECT_EQ(primary.hex(), c.primary);
        EXPECT_EQ(light.colors[4].color.hex(), c.onPrimary);
        EXPECT_EQ(light.colors[4].detail, std::optional<std::string>(c.detail));
        // Both forms must pass: the exact ratio is what the rule was first measured on, and the
        // rounded one below is what the hex text delivers.
        EXPECT_GE(primary.contrastRatio(light.colors[4].color), 4.5);
        EXPECT_GE(primary.byteRounded().contrastRatio(light.colors[4].color.byteRounded()), 4.5);
        // Covers the roles that the table does not list, so a primary mended at the cost of
        // another role would still fail.
        EXPECT_TRUE(rulesHoldOnBytes(roleColors(light)));
    }

    // The text rule: a gray of exactly 0.3 on #E9E9E9 reaches 7.02, but its bytes (#4D4D4D, rounded
    // up from 76.5) reach only 6.96, so it is darkened.
    const RGBAColor text(0.3, 0.3, 0.3), background = hex("#E9E9E9");
    // Makes sure the starting point really passes on the exact channels; without that, the
    // darkening below would say nothing about rounding.
    ASSERT_GE(text.contrastRatio(background), 7);
    const RGBAColor darkened = PaletteGenerator::ensureContrast(text, background, 7);
    EXPECT_LT(darkened.relativeLuminance(), text.relativeLuminance());
    EXPECT_GE(darkened.contrastRatio(background), 7);
    // The background needs no rounding because it was parsed from hex and already lies on whole
    // bytes.
    EXPECT_GE(darkened.byteRounded().contrastRatio(background), 7);
}

// The themes of several hundred sources as the rules gave them when they were checked on the exact
// channels only: wherever they already held on the bytes the palette is unchanged, and wherever
// they did not, they hold now.
TEST(PaletteGenerator, ThemesAlreadyHoldingOnBytesAreUnchanged) {
    // Each row holds a source followed by twenty role colours, the ten of the light theme before
    // the ten of the dark one.
    const auto rows = huewick::testing::fixtureRows("palette/exact-channel-themes.txt");
    ASSERT_FALSE(rows.empty()) << "missing fixture";
    int unchanged = 0, mended = 0;
    for (const std::string& line : rows) {
        std::istringstream fields(line);
        std::string source, role;
        fields >> source;
        std::vector<RGBAColor> before[2];
        // The count is tested before the read, and the order matters: after ten light roles the
        // condition stops without taking a field. Reading first would swallow the first dark role
        // and leave the dark list one short.
        for (auto& theme : before)
            for (int i = 0; i < 10 && fields >> role; ++i)
                theme.push_back(hex(role.c_str()));
        // Checking the dark list is enough for both. A row that runs out during the light roles
        // leaves the stream failed, so the dark list stays empty.
        ASSERT_EQ(before[1].size(), 10u) << line;
        SCOPED_TRACE(source);
        const GeneratedPalette now = PaletteGenerator::generate(hex(source.c_str()));
        const std::vector<RGBAColor> after[2] = {roleColors(now.lightTheme), roleColors(now.darkTheme)};
        for (int t = 0; t < 2; ++t) {
            // Judged for each theme apart, so one source may keep its light theme and have its
            // dark one mended.
            if (rulesHoldOnBytes(before[t])) {
                for (std::size_t i = 0; i < 10; ++i)
                    EXPECT_EQ(after[t][i].hex(), before[t][i].hex()) << (t ? "dark " : "light ") << i;
                // Counts themes, not rows, so each row adds two to the sum of both counters.
                ++unchanged;
            } else {
                EXPECT_TRUE(rulesHoldOnBytes(after[t])) << (t ? "dark" : "light");
                ++mended;
            }
        }
    }
    // The fixture holds both kinds.
    EXPECT_GT(unchanged, 0);
    // If either count stayed at zero, one branch above would have passed without checking
    // anything.
    EXPECT_GT(mended, 0);
}

TEST(PaletteGenerator, SourceKeepsAlphaAndEntriesAreOpaque) {
    // These are the channels of #6E56CF at half alpha.
    const RGBAColor source(110 / 255.0, 86 / 255.0, 207 / 255.0, 0.5);
    const GeneratedPalette p = PaletteGenerator::generate(source);
    EXPECT_EQ(p.source.alpha, 0.5);
    for (const auto& c : p.exportColors()) {
        // The exported source entry is left out because it stands for the colour as given, while
        // the derived entries must be opaque.
        if (c.id != "source") {
            EXPECT_EQ(c.color.alpha, 1.0) << c.id;
        }
    }
    // Generating twice from the same source must give equal palettes, which rules out any
    // dependence on earlier calls.
    EXPECT_EQ(p, PaletteGenerator::generate(source));
}

TEST(PaletteGenerator, BaseDetailRoundsHalfAwayFromZero) {
    // Entry 2 is the Base step. A lightness of 0.125 is 12.5 percent and becomes 13, where
    // rounding halves to even would give 12; 0.124 is 12.4 and goes down.
    EXPECT_EQ(PaletteGenerator::monochromaticSection(OKLCH(0.125, 0.1, 20)).colors[2].detail,
              std::optional<std::string>("L 13"));
    EXPECT_EQ(PaletteGenerator::monochromaticSection(OKLCH(0.124, 0.1, 20)).colors[2].detail,
              std::optional<std::string>("L 12"));
}

TEST(PaletteGenerator, TonalScaleIgnoresLightness) {
    // The two inputs share chroma and hue and differ only in lightness, so equal sections show
    // that lightness has no influence, on labels or colours.
    EXPECT_EQ(PaletteGenerator::tonalSection(OKLCH(0.2, 0.1, 40)),
              PaletteGenerator::tonalSection(OKLCH(0.9, 0.1, 40)));
}

TEST(PaletteGenerator, SignedDegrees) {
    EXPECT_EQ(PaletteGenerator::signedDegrees(-30), "\u221230\u00B0");
    EXPECT_EQ(PaletteGenerator::signedDegrees(210), "+210\u00B0");
    // Zero takes the plus sign.
    EXPECT_EQ(PaletteGenerator::signedDegrees(0), "+0\u00B0");
    // A half is rounded away from zero, so -0.5 becomes -1; rounding it to even would give zero.
    EXPECT_EQ(PaletteGenerator::signedDegrees(-0.5), "\u22121\u00B0");
}

} // namespace
