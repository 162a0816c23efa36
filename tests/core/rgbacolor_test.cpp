/*
 * Checks how colours are read from text, written as hex and measured for luminance and contrast. A
 * table of inputs drives the parser, and the other tests use literal channels around the edges:
 * halves in rounding, values out of range, not-a-number and negative zero. Expected values are
 * compared exactly where the arithmetic allows it and within a tolerance elsewhere.
 */
#include "color/rgbacolor.h"
#include "testnames.h"

#include <gtest/gtest.h>

#include <cmath>

using huewick::RGBAColor;

namespace {

// One input with its expected outcome. The last two fields are read only for valid rows, so
// refused rows fill them with placeholders.
struct ParseCase {
    const char* input;
    bool valid;
    const char* hex;
    double alpha;
};

class HexParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HexParsing, AcceptsOnlySixOrEightHexDigitsAfterTrimming) {
    const ParseCase& c = GetParam();
    const auto color = RGBAColor::fromHex(c.input);
    // Stops the case on a mismatch, because the lines below dereference the optional.
    ASSERT_EQ(color.has_value(), c.valid) << c.input;
    if (c.valid) {
        // The hex text has six digits even for an eight-digit input, so alpha is checked on its
        // own: the final 80 in #6E56CF80 is 128, giving 128 / 255.
        EXPECT_EQ(color->hex(), c.hex);
        EXPECT_DOUBLE_EQ(color->alpha, c.alpha);
    }
}

// The last input is split into two literals because a \x escape takes in all hex digits that
// follow, so 6E56CF would become part of it. The function at the end turns inputs into test names,
// which GoogleTest requires to be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Table, HexParsing,
    ::testing::Values(ParseCase{"#6E56CF", true, "#6E56CF", 1}, ParseCase{"6e56cf", true, "#6E56CF", 1},
                      ParseCase{"##6E56CF##", true, "#6E56CF", 1},
                      ParseCase{"   #6E56CF\n", true, "#6E56CF", 1},
                      ParseCase{"\"6E56CF\"", true, "#6E56CF", 1},
                      ParseCase{"+-6E56CF-+", true, "#6E56CF", 1},
                      ParseCase{"#6E56CF80", true, "#6E56CF", 128 / 255.0},
                      // Unicode punctuation, symbols and spaces at the ends are trimmed too.
                      ParseCase{"\u00A0#6E56CF\u3000", true, "#6E56CF", 1},
                      ParseCase{"\u201C6E56CF\u201D", true, "#6E56CF", 1},
                      ParseCase{"\U0001F3A8 6E56CF", true, "#6E56CF", 1},
                      // A letter, mark or digit at an end is kept and then refused.
                      ParseCase{"#6E56CF\u00E9", false, "", 0}, ParseCase{"\u0301#6E56CF", false, "", 0},
                      ParseCase{"\U0001F3A8\uFE0F6E56CF", false, "", 0},
                      ParseCase{"\uFF16E56CF", false, "", 0}, // full-width digit is a digit, not ASCII hex
                      ParseCase{"#FFF", false, "", 0}, ParseCase{"#6E56CF8", false, "", 0},
                      ParseCase{"6E 56CF", false, "", 0}, ParseCase{"#GGGGGG", false, "", 0},
                      ParseCase{"0x6E56CF", false, "", 0}, ParseCase{"", false, "", 0},
                      ParseCase{"#", false, "", 0}, ParseCase{"#6E56CF8000", false, "", 0},
                      ParseCase{"\xFF\xFE", false, "", 0}, ParseCase{"\xC3(6E56CF", true, "#6E56CF", 1},
                      ParseCase{"\xC3"
                                "6E56CF",
                                true, "#6E56CF", 1}),
    [](const auto& info) { return huewick::test::inputName(info.param.input); });

TEST(RGBAColor, DefaultSourceChannelsAndLuminance) {
    const auto c = RGBAColor::fromHex("#6E56CF");
    ASSERT_TRUE(c);
    // Exact equality works because a channel is its byte divided by 255, the same division as
    // here.
    EXPECT_EQ(c->red, 110 / 255.0);
    EXPECT_EQ(c->green, 86 / 255.0);
    EXPECT_EQ(c->blue, 207 / 255.0);
    EXPECT_EQ(c->alpha, 1);
    EXPECT_NEAR(c->relativeLuminance(), 0.1448, 0.00005);
    EXPECT_EQ(c->readableTextColor(), RGBAColor::lightText());
}

TEST(RGBAColor, ConstructionClampsEachChannel) {
    // Covers both directions, and shows that alpha is clamped like the colour channels.
    const RGBAColor c(1.2, -0.1, 0.5, 2);
    EXPECT_EQ(c, RGBAColor(1, 0, 0.5, 1));
    EXPECT_EQ(RGBAColor(-0.0, 0.25, 0.75, 0.5).red, 0.0);
}

TEST(RGBAColor, HexRoundsHalvesAwayFromZero) {
    // 0.5 is 127.5 of 255 and goes up to 80, while 127.49 goes down to 7F. The last case tells the
    // rounding modes apart: 1/510 is half a byte step and must give 01, where rounding to even
    // would give 00.
    struct {
        double channel;
        const char* hex;
    } cases[] = {{0.5, "#808080"},          {0, "#000000"},        {1, "#FFFFFF"}, {127.5 / 255, "#808080"},
                 {127.49 / 255, "#7F7F7F"}, {1 / 510.0, "#010101"}};
    for (auto& c : cases)
        EXPECT_EQ(RGBAColor(c.channel, c.channel, c.channel).hex(), c.hex) << c.channel;
}

TEST(RGBAColor, HexOfStoredOutOfRangeValuesDoesNotStop) {
    // fromStoredChannels does not clamp, so hex has to cope by itself: 7 is written as FF, and
    // both -3 and not-a-number as 00.
    EXPECT_EQ(RGBAColor::fromStoredChannels(7, -3, NAN, 1).hex(), "#FF0000");
    EXPECT_EQ(RGBAColor::fromStoredChannels(INFINITY, -INFINITY, 0.5, 1).hex(), "#FF0080");
}

TEST(RGBAColor, LuminanceAndContrast) {
    const RGBAColor white(1, 1, 1), black(0, 0, 0);
    EXPECT_EQ(white.relativeLuminance(), 1.0);
    EXPECT_EQ(black.relativeLuminance(), 0.0);
    // (1 + 0.05) / (0 + 0.05) is 21. Swapping the two colours must give the same ratio, as the
    // lighter one is the numerator either way.
    EXPECT_EQ(white.contrastRatio(black), 21.0);
    EXPECT_EQ(black.contrastRatio(white), 21.0);
    EXPECT_EQ(white.contrastRatio(white), 1.0);
    EXPECT_EQ(white.readableTextColor(), RGBAColor::darkText());
    EXPECT_EQ(black.readableTextColor(), RGBAColor::lightText());
    // The two text colours are slightly off pure black and white, so their best ratios stay below
    // 21.
    EXPECT_NEAR(RGBAColor::darkText().contrastRatio(white), 19.91, 0.005);
    EXPECT_NEAR(RGBAColor::lightText().contrastRatio(black), 20.34, 0.005);
    EXPECT_EQ(RGBAColor::darkText().hex(), "#09090A");
    EXPECT_EQ(RGBAColor::lightText().hex(), "#FBFBFC");
}

TEST(RGBAColor, EqualityAndHashTreatNegativeZeroAsZero) {
    const auto a = RGBAColor::fromStoredChannels(0.0, 0.5, 0.5, 1);
    const auto b = RGBAColor::fromStoredChannels(-0.0, 0.5, 0.5, 1);
    EXPECT_EQ(a, b);
    // Zero and negative zero compare equal but differ in their sign bit, so a hash over the raw
    // bits would break the rule that equal values hash alike.
    EXPECT_EQ(std::hash<RGBAColor>{}(a), std::hash<RGBAColor>{}(b));
    EXPECT_NE(a, RGBAColor::fromStoredChannels(0.0, 0.5, 0.5, 0.5));
}

} // namespace
