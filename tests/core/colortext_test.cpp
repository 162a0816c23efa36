#include "color/colortext.h"
#include "color/oklch.h"
#include "fixturerows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using huewick::OKLCH;
using huewick::RGBAColor;
namespace ColorText = huewick::ColorText;

namespace {

std::string describe(const std::optional<RGBAColor>& c) {
    if (!c)
        return "no colour";
    std::ostringstream out;
    out.precision(9);
    out << "(" << c->red << ", " << c->green << ", " << c->blue << " / " << c->alpha << ")";
    return out.str();
}

// The sRGB transfer curve, written out again here from IEC 61966-2-1.
double encode(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

// ---- culori's readings -------------------------------------------------------------------------

// A JSON string literal of ASCII text, as the fixture writes its texts.
std::string unquote(const std::string& json) {
    std::string out;
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
        char c = json[i];
        if (c == '\\') {
            const char e = json[++i];
            if (e == 'u') {
                c = static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
                i += 4;
            } else {
                c = e == 'n'   ? '\n'
                    : e == 't' ? '\t'
                    : e == 'r' ? '\r'
                    : e == 'f' ? '\f'
                    : e == 'b' ? '\b'
                               : e;
            }
        }
        out += c;
    }
    return out;
}

// tests/data/colortext/culori-colors.tsv, written by make-fixture.js beside it: what culori reads
// from several hundred texts (each form, unit, alpha and `none`, the names, texts outside sRGB
// mapped by lowering OKLCH chroma), every row confirmed by colorjs.io.
TEST(ColorText, ReadsWhatCuloriReads) {
    const auto rows = huewick::testing::fixtureRows("colortext/culori-colors.tsv");
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    for (const std::string& line : rows) {
        std::istringstream fields(line);
        std::string quoted, where;
        double expected[4];
        std::getline(fields, quoted, '\t');
        for (double& v : expected)
            fields >> v;
        fields >> where;
        const std::string text = unquote(quoted);
        const std::optional<RGBAColor> got = ColorText::read(text);
        ASSERT_TRUE(got.has_value()) << quoted;
        // Inside sRGB the two readings differ only by the matrices' decimals. Outside it both
        // lower OKLCH chroma by bisection, culori to 0.0001 of chroma (then clipping what is
        // left over), we to 2^-24 of the colour's chroma: under a byte's step (1/255) of a channel.
        const double tolerance = where == "in" ? 2e-6 : 3e-3;
        const double channels[4] = {got->red, got->green, got->blue, got->alpha};
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(channels[k], expected[k], tolerance)
                << quoted << " channel " << k << ": " << describe(got);
    }
}

// ---- Worked from CSS Color 4 -------------------------------------------------------------------

struct Expected {
    const char* text;
    double red, green, blue, alpha;
};

// Values worked out by hand from CSS Color 4's definitions (comments show the working).
TEST(ColorText, ValuesWorkedFromTheCssDefinitions) {
    const double lab50 = encode(std::pow(66.0 / 116, 3)); // L 50: Y = ((50 + 16) / 116)^3, a gray
    const double ok50 = encode(0.125);                    // OKLab L 0.5: each of l, m, s is 0.5^3
    const Expected cases[] = {
        // hex, long and short, with the hex reader's trimming
        {"#F00", 1, 0, 0, 1},
        {"#f008", 1, 0, 0, 0x88 / 255.0},
        {"f00", 1, 0, 0, 1},
        {"'#FFF'", 1, 1, 1, 1},
        {"#6E56CF80", 110 / 255.0, 86 / 255.0, 207 / 255.0, 128 / 255.0},
        {" ##6e56cf## \n", 110 / 255.0, 86 / 255.0, 207 / 255.0, 1},
        // rgb(): number / 255, percent / 100, clamped; alpha number or percent, clamped
        {"rgb(10 20 30 / 50%)", 10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5},
        {"rgb(10, 20, 30, 0.5)", 10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5},
        {"RGBA( 255 , 0 , 0 )", 1, 0, 0, 1},
        {"rgb(\t255\n0 0)", 1, 0, 0, 1},
        {"rgb(10 none 30 / none)", 10 / 255.0, 0, 30 / 255.0, 0}, // none is 0, alpha too
        {"rgb(300 -20 128)", 1, 0, 128 / 255.0, 1},
        {"rgb(120% -5% 50%)", 1, 0, 0.5, 1},
        {"rgb(25% 51 100%)", 0.25, 0.2, 1, 1}, // the space form may mix numbers and percentages
        {"rgba(0 0 0 / 150%)", 0, 0, 0, 1},
        {"rgb(0 0 0 / -1)", 0, 0, 0, 0},
        {"rgb(1e400 0 0)", 1, 0, 0, 1},     // too large for a double is the largest one, clamped
        {"rgb(1-2-3)", 1 / 255.0, 0, 0, 1}, // CSS's tokens: 1, -2, -3
        {"rgb(1 2 3", 1 / 255.0, 2 / 255.0, 3 / 255.0, 1}, // the text's end closes the function
        {"rgb(.5e1 +6 5E-1)", 5 / 255.0, 6 / 255.0, 0.5 / 255.0, 1},
        // hsl(): 180° is cyan in every unit; negative saturation is 0; a hue wraps
        {"hsl(180 100% 50%)", 0, 1, 1, 1},
        {"hsl(0.5turn 100% 50%)", 0, 1, 1, 1},
        {"hsl(200grad 100% 50%)", 0, 1, 1, 1},
        {"hsl(3.141592653589793rad 100% 50%)", 0, 1, 1, 1},
        {"HSL(180DEG, 100%, 50%)", 0, 1, 1, 1},
        {"hsl(-240 100% 50%)", 0, 1, 0, 1},
        {"hsl(480 100 25)", 0, 0.5, 0, 1}, // numbers stand for percentages in the space form
        {"hsl(120 -20% 50%)", 0.5, 0.5, 0.5, 1},
        {"hsla(120, 100%, 50%, 25%)", 0, 1, 0, 0.25},
        {"hsl(none 0% 40% / 0.4)", 0.4, 0.4, 0.4, 0.4},
        // hwb(): the pure hue scaled by 1 − white − black, plus white; a gray when they reach 100%
        {"hwb(120 20% 30%)", 0.2, 0.7, 0.2, 1},
        {"hwb(90 60% 60%)", 0.5, 0.5, 0.5, 1},
        {"hwb(0 0% 0%)", 1, 0, 0, 1},
        {"hwb(none 100 0)", 1, 1, 1, 1},
        // lab()/lch(): a gray stays gray (D50 white adapts to D65 white); L is clamped to 0...100
        {"lab(50 0 0)", lab50, lab50, lab50, 1},
        {"lab(50% none none / 20%)", lab50, lab50, lab50, 0.2},
        {"lch(50 -10 40)", lab50, lab50, lab50, 1}, // negative chroma is 0
        {"lch(50 0 none)", lab50, lab50, lab50, 1},
        {"lab(0 0 0)", 0, 0, 0, 1},
        {"lab(-10 0 0)", 0, 0, 0, 1},
        // oklab()/oklch(): L 0...1 or percent, clamped; 100% of chroma is 0.4
        {"oklab(0.5 none none)", ok50, ok50, ok50, 1},
        {"oklab(50% 0 0)", ok50, ok50, ok50, 1},
        {"oklch(0.5 -0.1 30)", ok50, ok50, ok50, 1},
        // color(): 0...1 or percent, `none` is 0
        {"color(srgb 0.5 none 1 / 25%)", 0.5, 0, 1, 0.25},
        {"color(srgb 50% 20% 100%)", 0.5, 0.2, 1, 1},
        {"color(display-p3 0 0 0)", 0, 0, 0, 1},
        // names, any case, and transparent
        {"ReBeCcApUrPlE", 0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0, 1},
        {" white\n", 1, 1, 1, 1},
        {"transparent", 0, 0, 0, 0},
    };
    for (const Expected& c : cases) {
        const std::optional<RGBAColor> got = ColorText::read(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_NEAR(got->red, c.red, 1e-9) << c.text << " " << describe(got);
        EXPECT_NEAR(got->green, c.green, 1e-9) << c.text << " " << describe(got);
        EXPECT_NEAR(got->blue, c.blue, 1e-9) << c.text << " " << describe(got);
        EXPECT_NEAR(got->alpha, c.alpha, 1e-12) << c.text << " " << describe(got);
    }
    // Lightness at or beyond the ends: the chroma search ends within a millionth of black or white.
    const char* extremes[][2] = {{"oklch(0 0.3 30)", "#000000"},
                                 {"oklch(1 0.3 30)", "#FFFFFF"},
                                 {"oklch(120% 0.1 200)", "#FFFFFF"},
                                 {"oklab(-1 0.1 0.1)", "#000000"}};
    for (const auto& [text, hex] : extremes)
        EXPECT_EQ(ColorText::read(text)->hex(), hex) << text;
    // White in Lab and Display P3: the published matrices carry about seven decimals.
    for (const char* white : {"lab(100 0 0)", "lab(150 0 0)", "color(display-p3 1 1 1)", "lch(100% 0 0)"}) {
        const std::optional<RGBAColor> got = ColorText::read(white);
        ASSERT_TRUE(got.has_value()) << white;
        for (double v : {got->red, got->green, got->blue})
            EXPECT_NEAR(v, 1, 1e-6) << white << " " << describe(got);
    }
}

// Texts that CSS defines as the same colour read as the same colour.
TEST(ColorText, EquivalentTexts) {
    const char* pairs[][2] = {
        {"oklch(70% 25% 200)", "oklch(0.7 0.1 200)"},
        {"oklch(0.7 0.1 0.5turn)", "oklch(0.7 0.1 180)"},
        {"oklch(0.7 0.1 200grad)", "oklch(0.7 0.1 180deg)"},
        {"oklch(0.7 0.1 -180)", "oklch(0.7 0.1 540)"},
        {"oklab(70% -25% 12.5%)", "oklab(0.7 -0.1 0.05)"},
        {"lab(60% -30% 40%)", "lab(60 -37.5 50)"},
        {"lch(50 20% 200)", "lch(50 30 200)"},
        {"lch(52 40 1.5rad)", "lch(52 40 85.94366926962348)"},
        {"hsl(120deg, 100%, 25%)", "hsl(120 100% 25%)"},
        {"rgb(43%, 34%, 81%, 40%)", "rgb(43% 34% 81% / 0.4)"},
        {"rgba(1,2,3)", "rgb(1 2 3)"},
        {"color(display-p3 50% 50% 50% / 20%)", "color(display-p3 0.5 0.5 0.5 / 0.2)"},
        {"COLOR(Display-P3 0.2 0.6 0.3)", "color(display-p3 0.2 0.6 0.3)"},
        {"color(srgb 1 0 0)", "red"},
        {"hwb(0.5turn 10% 10%)", "hwb(180 10 10)"},
        {"#6E56CF", "rgb(110 86 207)"},
    };
    for (const auto& pair : pairs) {
        const std::optional<RGBAColor> a = ColorText::read(pair[0]);
        const std::optional<RGBAColor> b = ColorText::read(pair[1]);
        ASSERT_TRUE(a && b) << pair[0] << " / " << pair[1];
        EXPECT_NEAR(a->red, b->red, 1e-9) << pair[0] << " " << describe(a) << " vs " << describe(b);
        EXPECT_NEAR(a->green, b->green, 1e-9) << pair[0] << " " << describe(a) << " vs " << describe(b);
        EXPECT_NEAR(a->blue, b->blue, 1e-9) << pair[0] << " " << describe(a) << " vs " << describe(b);
        EXPECT_NEAR(a->alpha, b->alpha, 1e-12) << pair[0];
    }
}

// A colour outside sRGB keeps its OKLCH lightness and hue and loses chroma; clipping each
// channel instead would move both.
TEST(ColorText, OutsideSrgbIsMappedNotClipped) {
    // The mapping's known answer: lightness 0.7, chroma 0.4, hue 150 ends at chroma 0.19278.
    EXPECT_EQ(ColorText::read("oklch(0.7 0.4 150)")->hex(), "#00BE58");
    const struct {
        const char* text;
        double lightness, chroma, hue; // of the text's own colour
    } cases[] = {
        {"oklch(0.7 0.4 150)", 0.7, 0.4, 150},
        {"oklch(0.6 0.37 30 / 50%)", 0.6, 0.37, 30},
        {"oklab(0.7 0.3 0.2)", 0.7, std::hypot(0.3, 0.2), std::atan2(0.2, 0.3) * 180 / 3.141592653589793},
        {"oklch(0.9 0.3 100)", 0.9, 0.3, 100},
        {"oklch(0.4 0.35 264)", 0.4, 0.35, 264},
    };
    for (const auto& c : cases) {
        const std::optional<RGBAColor> got = ColorText::read(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        const OKLCH o(*got);
        EXPECT_NEAR(o.lightness, c.lightness, 1e-4) << c.text << " " << got->hex();
        EXPECT_NEAR(o.hue, c.hue, 0.2) << c.text << " " << got->hex();
        EXPECT_LT(o.chroma, c.chroma) << c.text;
        // Clipping each channel (the clamping construction, no chroma search) gives another colour.
        const RGBAColor clipped = OKLCH(c.lightness, c.chroma, c.hue).unclippedSRGB(1);
        EXPECT_NE(got->hex(), clipped.hex()) << c.text;
    }
    // Display P3's red lies outside sRGB: mapped it is not sRGB's red, which clipping would give.
    const std::optional<RGBAColor> p3red = ColorText::read("color(display-p3 1 0 0)");
    ASSERT_TRUE(p3red.has_value());
    EXPECT_NE(p3red->hex(), "#FF0000");
    EXPECT_LT(OKLCH(*p3red).chroma, 0.2578);
}

// A chroma far beyond sRGB keeps its lightness and hue: the mapping's 24 halvings from 1e7 would
// end in the gray of that lightness, and from lab()'s 1e4 the OKLCH lightness ran off to black.
// Every chroma beyond that of any sRGB colour lands on the same edge of the gamut.
TEST(ColorText, AnEnormousChromaKeepsLightnessAndHue) {
    const struct {
        std::vector<const char*> texts; // all one colour
        const char* hex;
        double lightness, hue; // OKLCH of the edge colour
    } cases[] = {
        {{"oklch(60% 0.5 290)", "oklch(60% 1e4 290)", "oklch(60% 1e7 290)", "oklch(60% 1e300 290)",
          "oklch(60% 1e999 290)"},
         "#8557FF",
         0.6,
         290},
        {{"oklab(60% 0.5 -0.5)", "oklab(60% 1e7 -1e7)", "oklab(60% 1e300 -1e300)"}, "#BE00F4", 0.6, 315},
        {{"lch(50 200 135)", "lch(50 1e9 135)", "lab(50 -1e4 1e4)", "lab(50 -1e300 1e300)"},
         "#008333",
         0.5316,
         148.23},
    };
    for (const auto& c : cases) {
        for (const char* text : c.texts) {
            const std::optional<RGBAColor> got = ColorText::read(text);
            ASSERT_TRUE(got.has_value()) << text;
            EXPECT_EQ(got->hex(), c.hex) << text;
            const OKLCH o(*got);
            EXPECT_NEAR(o.lightness, c.lightness, 1e-3) << text;
            EXPECT_NEAR(o.hue, c.hue, 0.5) << text;
        }
    }
    // Below that, the chroma given is where the search starts, as it always was.
    EXPECT_EQ(ColorText::read("oklch(0.7 0.4 150)")->hex(), OKLCH(0.7, 0.4, 150).toSRGB(1).hex());
    EXPECT_EQ(ColorText::read("oklch(0.45 0.49 250)")->hex(), OKLCH(0.45, 0.49, 250).toSRGB(1).hex());
}

// Control characters at the ends of a text are trimmed, as every character that is not a letter
// or digit is trimmed from the ends of a hex text; between its first and last letter or digit they
// make it no colour (see NotColours).
TEST(ColorText, ControlCharactersAtTheEndsAreTrimmed) {
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"\x1b"
         "6E56CF\x7f",
         "#6E56CF"},
        {"#FF0000\x01", "#FF0000"},
        {"\x1b'#FF0000'\x1b", "#FF0000"}, // trimmed with the quotes, as hex trims them
        {"'\x1b#FF0000\x07'", "#FF0000"},
        {"#FF0000\xc2\x85", "#FF0000"}, // C1 NEL
        {"\xc2\x9b"
         "6E56CF80",
         "#6E56CF"}, // C1 CSI
        {"red\x7f", "#FF0000"},
        {"\x1brgb(110 86 207)\x7f", "#6E56CF"},
        {"\x07 oklch(54.17% 0.17903 288.03) \x1b", "#6E56CF"},
    };
    for (const auto& c : cases) {
        const auto color = ColorText::read(c.text);
        ASSERT_TRUE(color.has_value()) << c.hex;
        EXPECT_EQ(color->hex(), c.hex);
    }
    // A NUL that starts the text counts too.
    const auto nul = ColorText::read(std::string("\0#FF0000\0", 9));
    ASSERT_TRUE(nul.has_value());
    EXPECT_EQ(nul->hex(), "#FF0000");
}

// ---- Not colours -------------------------------------------------------------------------------

TEST(ColorText, NotColours) {
    const std::string oneMegabyte(1 << 20, 'a');
    const std::string longFunction = "rgb(" + std::string(1 << 20, '1') + " 2 3)x";
    const std::string withNul("rgb(1\0 2 3)", 11);
    const std::string texts[] = {
        "", " ", "#", "#12", "#12345", "#1234567", "#123456789", "#GG0000", "0x6E56CF", "rgb(1,2)", "rgb()",
        "rgb(", "oklch(", "oklch(0.5", "rgb(1 2 3 4)", "rgba(1 2 3 4)", "rgb(1 2 3 /)", "rgb(1 2 3 / 4 5)",
        "rgb(1 2, 3)", "rgb(1, 2 3)", "rgb(1,2,3/0.5)", "rgb(1,2,3,)", "rgb(none,2,3)", "rgb(10%, 20, 30)",
        "rgb(1 2 3))", "rgb(1 2 3) red", "rgb (1 2 3)", "rgb(1px 2 3)", "rgb(1 2 3 / 50deg)", "rgb(1. 2 3)",
        "rgb(--1 2 3)", "rgb(calc(1) 2 3)", "hsl(10 20 30 40 50)", "hsl(120, 100, 50)", "hsl(10 20deg 30%)",
        "hsl(10foo 20% 30%)", "hsl(1e400turn 20% 30%)", "hwb(1, 2%, 3%)", "lab(1,2,3)", "oklch(0.5, 0.1, 30)",
        "lch(50 30 40%)", "color(rec2020 1 0 0)", "color(srgb 1 0)", "color(1 0 0)", "color(srgb, 1, 0, 0)",
        "bluee", "blu", "nearestred", "red blue", "currentcolor", "none", "inherit", "redd", "-red",
        oneMegabyte, longFunction,
        // control characters and malformed UTF-8
        // NOLINTBEGIN(bugprone-suspicious-missing-comma): each split text is one text, split to end
        // a \x escape before the letters or digits that follow it
        withNul, "\x01", "\x1b[31m#FF0000",
        "#FF\x01"
        "0000",
        "r\x7f"
        "ed",
        "rgb(1 2 3\x01)", "rgb(1\xc2\x85 2 3)", "\xed\xa0\x80", "#FFF\xed\xb0\x80", "rgb(1 2 3)\xed\xa0\x80",
        "\xc0\xa3"
        "FFF",
        // NOLINTEND(bugprone-suspicious-missing-comma)
        "#FF00\xff",
        // letters and digits that only look like these forms
        "\xef\xbd\x92\xef\xbd\x87\xef\xbd\x82(1 2 3)", // fullwidth "rgb"
        "#\xef\xbc\xa6\xef\xbc\xa6\xef\xbc\xa6",       // fullwidth "FFF"
        "rgb(\xd9\xa1 2 3)",                           // Arabic-Indic one
    };
    for (const std::string& text : texts)
        EXPECT_FALSE(ColorText::read(text).has_value())
            << "'" << text.substr(0, 60) << "' read as " << describe(ColorText::read(text));
}

} // namespace
