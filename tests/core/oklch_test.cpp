/*
 * Checks the conversion between sRGB and OKLCH in both directions: the constructors normalise raw
 * numbers or measure a colour, and toSRGB goes back, lowering chroma when the colour does not fit
 * sRGB. Known values pin the forward direction by itself, since a round trip alone would not
 * notice errors that cancel out.
 */
#include "color/oklch.h"

#include <gtest/gtest.h>

#include <cmath>

using huewick::OKLCH;
using huewick::RGBAColor;

namespace {

RGBAColor hex(const char* text) {
    return *RGBAColor::fromHex(text);
}

TEST(OKLCH, ConstructionNormalises) {
    // Three inputs, then what the constructor keeps: hue wraps into one turn (-30 + 360 = 330, 390
    // - 360 = 30), lightness is clamped to 0...1, and a negative or NaN chroma becomes 0.
    struct {
        double l, c, h;
        double el, ec, eh;
    } cases[] = {{0.5, 0.1, -30, 0.5, 0.1, 330}, {0.5, 0.1, 390, 0.5, 0.1, 30}, {0.5, -0.2, 10, 0.5, 0, 10},
                 {1.4, 0.1, 10, 1, 0.1, 10},     {-0.3, 0.1, 10, 0, 0.1, 10},   {0.5, NAN, 720, 0.5, 0, 0},
                 {0.5, 0.1, -720, 0.5, 0.1, 0}};
    for (auto& c : cases) {
        const OKLCH o(c.l, c.c, c.h);
        EXPECT_EQ(o.lightness, c.el);
        EXPECT_EQ(o.chroma, c.ec);
        EXPECT_DOUBLE_EQ(o.hue, c.eh);
    }
}

TEST(OKLCH, FromRGBKnownValues) {
    struct {
        const char* hex;
        double l, c, h;
    } cases[] = {{"#6E56CF", 0.54168, 0.179028, 288.033},
                 {"#FF0000", 0.62796, 0.25768, 29.234},
                 {"#00FF00", 0.86644, 0.29483, 142.495},
                 {"#000000", 0, 0, 0}};
    for (auto& c : cases) {
        const OKLCH o(hex(c.hex));
        EXPECT_NEAR(o.lightness, c.l, 0.000005) << c.hex;
        EXPECT_NEAR(o.chroma, c.c, 0.000005) << c.hex;
        EXPECT_NEAR(o.hue, c.h, 0.0005) << c.hex;
    }
}

TEST(OKLCH, WhiteIsAGrayWithItsTinyChromaKept) {
    const OKLCH white(RGBAColor(1, 1, 1));
    EXPECT_LT(white.lightness, 1.0);
    EXPECT_GT(white.lightness, 0.9999999);
    EXPECT_GT(white.chroma, 0.0);
    EXPECT_LT(white.chroma, 0.000001);
    // Exactly 0 although the chroma is not, so the leftover chroma gives no arbitrary angle.
    EXPECT_EQ(white.hue, 0.0);
}

TEST(OKLCH, RoundTripsInsideTheGamut) {
    for (const char* h : {"#6E56CF", "#FF0000", "#00FF00", "#0000FF", "#FFFFFF", "#000000", "#808080"})
        EXPECT_EQ(OKLCH(hex(h)).toSRGB(1).hex(), h);
    // Green comes back with a red channel of about 0.000001 that still writes as 00.
    const RGBAColor green = OKLCH(hex("#00FF00")).toSRGB(1);
    EXPECT_GT(green.red, 0.0);
    EXPECT_LT(green.red, 0.00001);
}

TEST(OKLCH, GamutMappingLowersChromaOnly) {
    EXPECT_EQ(OKLCH(0.7, 0.4, 150).toSRGB(1).hex(), "#00BE58");
    EXPECT_EQ(OKLCH(0, 0.3, 30).toSRGB(1).hex(), "#000000");
    EXPECT_EQ(OKLCH(1, 0.3, 30).toSRGB(1).hex(), "#FFFFFF");
    // Measures the mapped colour again: chroma fell from 0.4 to about 0.193, while lightness and
    // hue stayed put.
    const OKLCH mapped(OKLCH(0.7, 0.4, 150).toSRGB(1));
    EXPECT_NEAR(mapped.chroma, 0.19278, 0.0001);
    EXPECT_NEAR(mapped.lightness, 0.7, 0.0005);
    EXPECT_NEAR(mapped.hue, 150, 0.05);
}

// One colour fits sRGB and the other needs mapping, so alpha is checked in both cases.
TEST(OKLCH, AlphaIsPassedThroughClamped) {
    EXPECT_EQ(OKLCH(0.5, 0.05, 10).toSRGB(0.25).alpha, 0.25);
    EXPECT_EQ(OKLCH(0.7, 0.4, 150).toSRGB(3).alpha, 1.0);
}

} // namespace
