#include "color/colortext.h"
#include "color/gamuttrack.h"
#include "color/oklchchannels.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace huewick {
namespace {

using GamutTrack::Gamut;

std::string number(double v) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

// The oklch() text of the channels, as a person would paste it.
std::string cssText(const OklchChannels& v) {
    return "oklch(" + number(v.lightness) + " " + number(v.chroma) + " " + number(v.hue) + " / " +
           number(v.alpha) + ")";
}

// The gamut's edges along the chroma track: known points. The sRGB edge at lightness 0.7, hue 150
// is the chroma the gamut search ends at for (0.7, 0.4, 150); Display P3's green primary is the
// most chroma P3 has at its own lightness and hue.
TEST(GamutTrack, ChromaEdgesLieWhereTheGamutsEnd) {
    const OklchChannels green{0.7, 0.1, 150, 1};
    const auto srgb = GamutTrack::edges(green, OklchChannel::chroma, Gamut::sRGB);
    ASSERT_EQ(srgb.size(), 1u);
    EXPECT_NEAR(srgb[0], 0.19278, 0.00005);
    const auto p3 = GamutTrack::edges(green, OklchChannel::chroma, Gamut::displayP3);
    ASSERT_EQ(p3.size(), 1u);
    EXPECT_GT(p3[0], srgb[0] + 0.03); // P3 holds more green

    const OklchChannels p3Green{0.848829286984103, 0.2, 145.64495037017775, 1};
    const auto primary = GamutTrack::edges(p3Green, OklchChannel::chroma, Gamut::displayP3);
    ASSERT_EQ(primary.size(), 1u);
    EXPECT_NEAR(primary[0], 0.368528, 0.0002);

    // A gray's track at lightness 0.5 leaves sRGB somewhere for every hue; alpha never does.
    for (double hue : {0.0, 90.0, 200.0, 300.0})
        EXPECT_EQ(GamutTrack::edges({0.5, 0, hue, 1}, OklchChannel::chroma, Gamut::sRGB).size(), 1u) << hue;
    EXPECT_TRUE(GamutTrack::edges({0.5, 0.3, 30, 1}, OklchChannel::alpha, Gamut::sRGB).empty());
}

// Columns: where the asked colour lies outside sRGB the column says so and holds the fallback
// (lower chroma, same lightness and hue); inside, it holds the colour itself.
TEST(GamutTrack, ColumnsMarkWhatLiesOutsideSRGB) {
    struct Case {
        const char* what;
        OklchChannels values;
        OklchChannel channel;
        double insideValue;  // a value on the track inside sRGB
        double outsideValue; // and one outside it
    } cases[] = {
        {"violet chroma", OklchChannels::of(*RGBAColor::fromHex("#6E56CF")), OklchChannel::chroma, 0.1, 0.3},
        {"red chroma", OklchChannels::of(*RGBAColor::fromHex("#FF0000")), OklchChannel::chroma, 0.2, 0.3},
        {"vivid lightness", {0.6, 0.2, 290, 1}, OklchChannel::lightness, 0.55, 0.95},
        {"light hue", {0.8, 0.15, 0, 1}, OklchChannel::hue, 130, 270},
    };
    for (const Case& c : cases) {
        const auto columns = GamutTrack::columns(c.values, c.channel, 300);
        ASSERT_EQ(columns.size(), 300u) << c.what;
        const ChannelRange range = channelRange(c.channel);
        auto at = [&](double v) {
            const auto i =
                static_cast<std::size_t>((v - range.minimum) / (range.maximum - range.minimum) * 300);
            return columns[std::min<std::size_t>(i, 299)];
        };
        const GamutTrack::Column in = at(c.insideValue);
        EXPECT_TRUE(in.insideSRGB) << c.what;
        EXPECT_TRUE(in.insideDisplayP3) << c.what;
        const OklchChannels inValues = c.values.with(c.channel, in.value);
        EXPECT_EQ(in.color, inValues.oklch().unclippedSRGB(1)) << c.what;

        const GamutTrack::Column out = at(c.outsideValue);
        EXPECT_FALSE(out.insideSRGB) << c.what;
        const OklchChannels asked = c.values.with(c.channel, out.value);
        const OKLCH fallback(out.color);
        EXPECT_LT(fallback.chroma, asked.chroma) << c.what;
        EXPECT_NEAR(fallback.lightness, asked.lightness, 0.002) << c.what;
        if (fallback.chroma > 0.02) {
            EXPECT_NEAR(fallback.hue, asked.hue, 1.0) << c.what;
        }
    }
}

TEST(GamutTrack, OnlyTheAlphaTrackIsTranslucent) {
    const OklchChannels half{0.6, 0.1, 40, 0.5};
    for (OklchChannel channel : {OklchChannel::lightness, OklchChannel::chroma, OklchChannel::hue})
        for (const auto& column : GamutTrack::columns(half, channel, 20))
            EXPECT_EQ(column.color.alpha, 1.0);
    const auto alpha = GamutTrack::columns(half, OklchChannel::alpha, 10);
    EXPECT_DOUBLE_EQ(alpha.front().color.alpha, 0.05);
    EXPECT_DOUBLE_EQ(alpha.back().color.alpha, 0.95);
    EXPECT_EQ(alpha.front().color.hex(), alpha.back().color.hex());
}

// The colour adjusted channels give is what the colour reader makes of the same oklch() text,
// inside sRGB and out of it, at every alpha.
TEST(OklchChannels, ColorIsWhatTheColorReaderReads) {
    const OklchChannels cases[] = {
        {0.54168, 0.179028, 288.033, 1},
        {0.7, 0.4, 150, 1},
        {0.9, 0.3, 100, 0.5},
        {0.2, 0.37, 264, 0.25},
        {0.62796, 0.25768, 29.234, 1},
        {0, 0.2, 30, 1},
        {1, 0.2, 30, 1},
        {0.5, 0, 360, 0},
        {0.45, 0.31, 264.05, 0.8},
        {0.848, 0.368, 145.6, 1},
    };
    for (const OklchChannels& c : cases) {
        const auto read = ColorText::read(cssText(c));
        ASSERT_TRUE(read) << cssText(c);
        EXPECT_EQ(c.color(), *read) << cssText(c);
    }
}

TEST(OklchChannels, KeepsWhatWasSetWhereTheColorHasNoHue) {
    OklchChannels v = OklchChannels::of(*RGBAColor::fromHex("#6E56CF"));
    v = v.with(OklchChannel::chroma, 0);
    EXPECT_NEAR(v.hue, 288.033, 0.001);
    EXPECT_EQ(v.color().hex(), OklchChannels({v.lightness, 0, 0, 1}).color().hex()); // a gray
    v = v.with(OklchChannel::chroma, 0.179028);
    EXPECT_EQ(v.color().hex(), "#6E56CF");
    // Values are held inside their ranges, hue 360 is kept as set, NaN changes nothing.
    EXPECT_EQ(v.with(OklchChannel::hue, 360).hue, 360);
    EXPECT_EQ(v.with(OklchChannel::hue, 400).hue, 360);
    EXPECT_EQ(v.with(OklchChannel::chroma, 0.5).chroma, 0.37);
    EXPECT_EQ(v.with(OklchChannel::lightness, -1).lightness, 0);
    EXPECT_EQ(v.with(OklchChannel::alpha, NAN), v);
    EXPECT_EQ(v.with(OklchChannel::hue, 360).color(), v.with(OklchChannel::hue, 0).color());
}

} // namespace
} // namespace huewick
