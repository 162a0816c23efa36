/*
 * Checks the conversions between QColor and RGBAColor both ways. A table feeds fromQColor with
 * colours in several specs, from RGB and HSV to CMYK and extended RGB, and one case inspects what
 * toQColor builds. The last test chains the two functions over all 256 byte values, where the
 * result must be equal and not just near.
 */
#include "platform/qcolorconversion.h"
#include "testnames.h"

#include <gtest/gtest.h>

#include <optional>

using huewick::fromQColor;
using huewick::RGBAColor;
using huewick::toQColor;

namespace {

struct FromCase {
    const char* what;
    QColor input;
    std::optional<RGBAColor> expected;
};

class FromQColor : public ::testing::TestWithParam<FromCase> {};

TEST_P(FromQColor, ConvertsToClampedSRGBOrAbsent) {
    const FromCase& c = GetParam();
    const std::optional<RGBAColor> got = fromQColor(c.input);
    // Stops the test when only one side has a colour, so the reads through `got` and `expected`
    // below never touch an empty optional.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (!got)
        return;
    EXPECT_NEAR(got->red, c.expected->red, 1e-4) << c.what;
    EXPECT_NEAR(got->green, c.expected->green, 1e-4) << c.what;
    EXPECT_NEAR(got->blue, c.expected->blue, 1e-4) << c.what;
    EXPECT_NEAR(got->alpha, c.expected->alpha, 1e-4) << c.what;
    // The tolerance above would let 1.00005 pass for 1, so the range is checked again without any.
    for (double channel : {got->red, got->green, got->blue, got->alpha}) {
        EXPECT_GE(channel, 0.0) << c.what;
        EXPECT_LE(channel, 1.0) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FromQColor,
    ::testing::Values(
        FromCase{"invalid", QColor(), std::nullopt},
        FromCase{"bytes", QColor(110, 86, 207), RGBAColor(110 / 255.0, 86 / 255.0, 207 / 255.0)},
        FromCase{"half alpha", QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f), RGBAColor(0.25, 0.5, 0.75, 0.5)},
        FromCase{"hsv", QColor::fromHsvF(1 / 3.0f, 1, 1), RGBAColor(0, 1, 0)},
        FromCase{"hsl", QColor::fromHslF(2 / 3.0f, 1, 0.5f, 0.25f), RGBAColor(0, 0, 1, 0.25)},
        FromCase{"cmyk", QColor::fromCmykF(0, 1, 1, 0), RGBAColor(1, 0, 0)},
        FromCase{"extended range is clamped", QColor::fromRgbF(1.5f, -0.25f, 0.5f, 1), RGBAColor(1, 0, 0.5)},
        FromCase{"extended in range is kept", QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1).toExtendedRgb(),
                 RGBAColor(0.2, 0.4, 0.6)}),
    huewick::test::NamedByWhat());

TEST(ToQColor, IsSRGBWithAlphaAsOpacity) {
    const QColor c = toQColor(RGBAColor(0.2, 0.4, 0.6, 0.5));
    EXPECT_TRUE(c.isValid());
    EXPECT_EQ(c.spec(), QColor::Rgb);
    EXPECT_NEAR(c.redF(), 0.2, 1e-4);
    EXPECT_NEAR(c.greenF(), 0.4, 1e-4);
    EXPECT_NEAR(c.blueF(), 0.6, 1e-4);
    EXPECT_NEAR(c.alphaF(), 0.5, 1e-4);
}

// Exact equality is possible because 65535 = 255 * 257: byte 110 becomes 28270 in QColor's 16-bit
// channels, and 28270 / 65535 is again 110 / 255.
TEST(ToQColor, EveryByteValueSurvivesTheRoundTripExactly) {
    for (int n = 0; n <= 255; ++n) {
        const RGBAColor color(n / 255.0, (255 - n) / 255.0, n / 255.0, n / 255.0);
        const std::optional<RGBAColor> back = fromQColor(toQColor(color));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, color) << n;
        EXPECT_EQ(back->hex(), color.hex()) << n;
    }
}

} // namespace
