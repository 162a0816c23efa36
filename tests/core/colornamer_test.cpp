/*
 * Checks the colour namer from both ends: whole hex colours converted through OKLCH, then OKLCH
 * values set directly on the band edges, where a rounding or comparison change would show first.
 */
#include "color/colornamer.h"

#include <gtest/gtest.h>

using huewick::OKLCH;
using huewick::RGBAColor;
namespace ColorNamer = huewick::ColorNamer;

namespace {

TEST(ColorNamer, NamesOfKnownColors) {
    struct {
        const char* hex;
        const char* name;
    } cases[] = {{"#6E56CF", "Violet"},      {"#FF0000", "Vivid Coral"},  {"#0000FF", "Vivid Blue"},
                 {"#00FF00", "Pale Green"},  {"#FFFF00", "Pale Lime"},    {"#FFA500", "Soft Gold"},
                 {"#1A1A2E", "Deep Violet"}, {"#808080", "Neutral Gray"}, {"#333333", "Charcoal"},
                 {"#F5F5F5", "Near White"},  {"#FFFFFF", "Near White"},   {"#000000", "Near Black"}};
    // The parsed hex is dereferenced unchecked, so every row needs a text that fromHex accepts.
    for (auto& c : cases)
        EXPECT_EQ(ColorNamer::name(OKLCH(*RGBAColor::fromHex(c.hex))), c.name) << c.hex;
}

TEST(ColorNamer, BoundariesBelongToTheUpperBand) {
    // Rows are OKLCH lightness, chroma and hue in degrees. Chroma 0.0249 still gives a gray, 0.025
    // a hue name. Crimson spans the wrap, from 345 up to but excluding 15. At chroma 0.3,
    // lightness 0.82 gives Pale and 0.25 Deep, so both outrank Vivid, while Vivid outranks Soft at
    // 0.7.
    struct {
        double l, c, h;
        const char* name;
    } cases[] = {
        {0.5, 0.025, 100, "Lime"},     {0.5, 0.0249, 100, "Neutral Gray"},
        {0.5, 0.1, 15, "Coral"},       {0.5, 0.1, 345, "Crimson"},
        {0.5, 0.1, 310, "Magenta"},    {0.5, 0.1, 14.999, "Crimson"},
        {0.92, 0.01, 0, "Near White"}, {0.9199, 0.01, 0, "Soft Gray"},
        {0.16, 0.0, 0, "Charcoal"},    {0.38, 0.0, 0, "Neutral Gray"},
        {0.72, 0.0, 0, "Soft Gray"},   {0.1599, 0.0, 0, "Near Black"},
        {0.82, 0.3, 200, "Pale Cyan"}, {0.25, 0.3, 200, "Deep Cyan"},
        {0.3, 0.1, 260, "Blue"},       {0.68, 0.1, 260, "Soft Blue"},
        {0.6, 0.2, 260, "Vivid Blue"}, {0.7, 0.2, 230, "Vivid Azure"},
        {0.5, 0.1, 42, "Amber"},       {0.5, 0.1, 68, "Gold"},
        {0.5, 0.1, 132, "Green"},      {0.5, 0.1, 165, "Mint"},
        {0.5, 0.1, 198, "Cyan"},       {0.5, 0.1, 225, "Azure"},
        {0.5, 0.1, 252, "Blue"},       {0.5, 0.1, 278, "Violet"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ColorNamer::name(OKLCH(c.l, c.c, c.h)), c.name) << c.l << " " << c.c << " " << c.h;
}

// Doubles just below 360 lie about 5.7e-14 apart, so 360 - 1e-20 rounds back to 360.
TEST(ColorNamer, HueOf360AfterWrappingIsColor) {
    // -1e-20 wraps to exactly 360, which no band holds.
    EXPECT_EQ(ColorNamer::name(OKLCH(0.5, 0.1, -1e-20)), "Color");
}

} // namespace
