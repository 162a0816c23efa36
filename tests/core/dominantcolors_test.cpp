#include "color/oklab.h"
#include "palette/dominantcolors.h"
#include "palette/imagedownscaler.h"
#include "palette/seededrandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace huewick;

namespace {

struct Rgba {
    std::uint8_t r, g, b, a = 255;
};

// An image held as RGBA bytes, filled pixel by pixel.
struct TestImage {
    int width, height;
    std::vector<std::uint8_t> bytes;

    TestImage(int w, int h) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 4) {}
    void set(int x, int y, Rgba c) {
        std::uint8_t* p = &bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    ImageView view() const { return {width, height, std::ptrdiff_t(width) * 4, bytes.data()}; }
};

Rgba rgbaOf(const char* hex, std::uint8_t alpha = 255) {
    const RGBAColor c = *RGBAColor::fromHex(hex);
    return {std::uint8_t(std::lround(c.red * 255)), std::uint8_t(std::lround(c.green * 255)),
            std::uint8_t(std::lround(c.blue * 255)), alpha};
}

OKLab labOf(const RGBAColor& c) {
    return OKLab::fromLinearSRGB({srgbToLinear(c.red), srgbToLinear(c.green), srgbToLinear(c.blue)});
}

double distance(const RGBAColor& x, const RGBAColor& y) {
    return std::sqrt(labOf(x).squaredDistance(labOf(y)));
}

// Eight colours far apart, and the pixels each gets in a 200 × 100 image: every share distinct.
const char* const kColors[] = {"#D0312D", "#1F4E9C", "#F2C12E", "#2E8B57",
                               "#111111", "#F4F4F0", "#8E44AD", "#E67E22"};
const int kRows[] = {31, 23, 17, 11, 7, 5, 4, 2}; // rows of 200 pixels, 100 rows in all

int totalRows(int k) {
    int total = 0;
    for (int i = 0; i < k; ++i)
        total += kRows[i];
    return total;
}

// Rows of flat colour: colour i fills kRows[i] × scale whole rows, so its share is exactly
// kRows[i] / totalRows(k).
TestImage stripes(int k, int width, int scale = 1) {
    TestImage image(width, totalRows(k) * scale);
    int y = 0;
    for (int i = 0; i < k; ++i)
        for (int r = 0; r < kRows[i] * scale; ++r, ++y)
            for (int x = 0; x < width; ++x)
                image.set(x, y, rgbaOf(kColors[i]));
    return image;
}

TEST(DominantColors, FlatColorsComeOutExactlyInOrderOfTheirShare) {
    for (int k = 1; k <= 8; ++k) {
        const int total = totalRows(k);
        const TestImage image = stripes(k, 200);
        const std::vector<ImageColor> colors = DominantColors::fromImage(image.view(), 8);
        ASSERT_EQ(colors.size(), std::size_t(k)) << "k = " << k;
        for (int i = 0; i < k; ++i) {
            EXPECT_EQ(colors[std::size_t(i)].color.hex(), kColors[i]) << "k = " << k << ", colour " << i;
            EXPECT_NEAR(colors[std::size_t(i)].share, double(kRows[i]) / total, 1e-9) << "k = " << k;
        }
    }
}

TEST(DominantColors, CountLimitsTheColorsAndKeepsTheLargest) {
    const TestImage image = stripes(8, 200);
    struct {
        int count;
        std::size_t expected;
    } cases[] = {{1, 1}, {3, 3}, {0, 1}, {-4, 1}, {16, 8}, {99, 8}};
    for (const auto& c : cases) {
        const auto colors = DominantColors::fromImage(image.view(), c.count);
        ASSERT_EQ(colors.size(), c.expected) << "count " << c.count;
        if (c.expected == 8) {
            EXPECT_EQ(colors[0].color.hex(), kColors[0]) << "count " << c.count;
        }
        double sum = 0;
        for (const auto& color : colors)
            sum += color.share;
        EXPECT_NEAR(sum, 1.0, 1e-9) << "count " << c.count;
    }
}

// A reduced copy blends neighbouring stripes into rows of their own. With colours to spare the
// blends stay out; with none they join a stripe, so only the larger stripes stay near.
TEST(DominantColors, ALargeImageIsReducedAndItsEdgeBlendsLeftOut) {
    for (int k : {2, 5, 8}) {
        const TestImage image = stripes(k, 1500, 13);
        const auto colors = DominantColors::fromImage(image.view(), 8);
        ASSERT_EQ(colors.size(), std::size_t(k)) << "k = " << k;
        const int total = totalRows(k);
        for (int i = 0; i < k; ++i) {
            if (kRows[i] * 20 < total)
                continue;
            EXPECT_LT(distance(colors[std::size_t(i)].color, *RGBAColor::fromHex(kColors[i])), 0.01) << k;
            EXPECT_NEAR(colors[std::size_t(i)].share, double(kRows[i]) / total, 0.01) << k;
        }
    }
}

TEST(DominantColors, NoisyColorsComeOutWithinTheNoise) {
    for (int k = 1; k <= 8; ++k) {
        TestImage image = stripes(k, 200);
        // Every pixel moved by up to 0.015 in OKLab (the 8-bit rounding adds a little more).
        SeededRandom random(k);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t* p = &image.bytes[(std::size_t(y) * 200 + std::size_t(x)) * 4];
                OKLab lab = labOf(RGBAColor(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0));
                lab.l += (random.unit() - 0.5) * 0.017;
                lab.a += (random.unit() - 0.5) * 0.017;
                lab.b += (random.unit() - 0.5) * 0.017;
                const RGBAColor moved = lab.toSRGB(1.0);
                image.set(x, y,
                          {std::uint8_t(std::lround(moved.red * 255)),
                           std::uint8_t(std::lround(moved.green * 255)),
                           std::uint8_t(std::lround(moved.blue * 255))});
            }
        const auto colors = DominantColors::fromImage(image.view(), 8);
        ASSERT_EQ(colors.size(), std::size_t(k)) << "k = " << k;
        const int total = totalRows(k);
        for (int i = 0; i < k; ++i) {
            EXPECT_LT(distance(colors[std::size_t(i)].color, *RGBAColor::fromHex(kColors[i])), 0.02)
                << "k = " << k << ", colour " << i << " " << colors[std::size_t(i)].color.hex();
            EXPECT_NEAR(colors[std::size_t(i)].share, double(kRows[i]) / total, 0.005) << "k = " << k;
        }
    }
}

TEST(DominantColors, TransparencyIsIgnoredOrWeighted) {
    // Left: 60 columns of opaque red. Middle: 40 columns of blue at alpha 128. Right: 100 columns
    // fully transparent, with a colour in them that must not show.
    TestImage image(200, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 200; ++x)
            image.set(x, y,
                      x < 60    ? rgbaOf("#D0312D")
                      : x < 100 ? rgbaOf("#1F4E9C", 128)
                                : rgbaOf("#2E8B57", 0));
    const auto colors = DominantColors::fromImage(image.view(), 8);
    ASSERT_EQ(colors.size(), 2u);
    const double blue = 40 * 128 / 255.0;
    EXPECT_EQ(colors[0].color.hex(), "#D0312D");
    EXPECT_NEAR(colors[0].share, 60 / (60 + blue), 1e-6);
    EXPECT_EQ(colors[1].color.hex(), "#1F4E9C"); // un-premultiplied: the colour, not a darker one
    EXPECT_EQ(colors[1].color.alpha, 1.0);
    EXPECT_NEAR(colors[1].share, blue / (60 + blue), 1e-6);

    // The same reduced: a transparent neighbour adds nothing to a pixel's colour.
    TestImage large(2000, 500);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 2000; ++x)
            large.set(x, y, x % 3 == 0 ? rgbaOf("#D0312D") : rgbaOf("#FFFFFF", 0));
    const auto reduced = DominantColors::fromImage(large.view(), 8);
    ASSERT_EQ(reduced.size(), 1u);
    EXPECT_EQ(reduced[0].color.hex(), "#D0312D");
}

TEST(DominantColors, NothingVisibleGivesNoColors) {
    TestImage clear(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            clear.set(x, y, rgbaOf("#D0312D", 0));
    EXPECT_TRUE(DominantColors::fromImage(clear.view(), 8).empty());
    EXPECT_TRUE(DominantColors::fromImage(ImageView{}, 8).empty());
    EXPECT_TRUE(DominantColors::fromImage(ImageView{0, 10, 0, clear.bytes.data()}, 8).empty());
}

TEST(DominantColors, CloseColorsMergeAndTinyOnesAreDropped) {
    // 100 × 100: rows 0–59 one grey, rows 60–99 a grey 0.02 lighter in OKLab (merged into their
    // weighted mean), except one row in the middle that is red: 1 % less a little, dropped, its
    // pixels counted for the nearest colour that stays.
    const RGBAColor dark = OKLab{0.5, 0, 0}.toSRGB(1.0);
    const RGBAColor light = OKLab{0.52, 0, 0}.toSRGB(1.0);
    TestImage image(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const RGBAColor& c = y < 60 ? dark : light;
            image.set(x, y,
                      {std::uint8_t(std::lround(c.red * 255)), std::uint8_t(std::lround(c.green * 255)),
                       std::uint8_t(std::lround(c.blue * 255))});
        }
    for (int x = 0; x < 99; ++x)
        image.set(x, 80, rgbaOf("#FF0000"));
    const auto colors = DominantColors::fromImage(image.view(), 8);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_NEAR(labOf(colors[0].color).l, 0.5 * 0.6 + 0.52 * 0.4, 0.003);
    EXPECT_DOUBLE_EQ(colors[0].share, 1.0);

    // Two colours just over the merge distance apart stay two.
    const RGBAColor apart = OKLab{0.535, 0, 0}.toSRGB(1.0);
    for (int y = 60; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            image.set(x, y,
                      {std::uint8_t(std::lround(apart.red * 255)),
                       std::uint8_t(std::lround(apart.green * 255)),
                       std::uint8_t(std::lround(apart.blue * 255))});
    EXPECT_EQ(DominantColors::fromImage(image.view(), 8).size(), 2u);
}

TEST(DominantColors, TheSameImageGivesTheSameColors) {
    TestImage image(256, 256);
    SeededRandom random(7);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            image.set(x, y, {std::uint8_t(x), std::uint8_t(y), std::uint8_t(random.next() & 0x3F)});
    const auto first = DominantColors::fromImage(image.view(), 8);
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(DominantColors::fromImage(image.view(), 8), first);
}

TEST(ImageDownscaler, TargetSizeKeepsTheAspectWithinTheLongerSide) {
    struct {
        int w, h, side;
        int ew, eh;
    } cases[] = {{256, 256, 256, 256, 256},   {100, 40, 256, 100, 40},     {6000, 4000, 256, 256, 171},
                 {4000, 6000, 256, 171, 256}, {3840, 2160, 256, 256, 144}, {100000, 3, 256, 256, 1},
                 {0, 10, 256, 0, 0},          {10, -1, 256, 0, 0}};
    for (const auto& c : cases) {
        const auto size = ImageDownscaler::targetSize(c.w, c.h, c.side);
        EXPECT_EQ(size.width, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.eh) << c.w << "x" << c.h;
    }
}

TEST(ImageDownscaler, AveragesAreasInLinearLight) {
    // Black and white halves reduce to the grey of half the light (#BCBCBC), not #808080; a
    // pixel's partial cover counts by its area.
    TestImage image(4, 1);
    image.set(0, 0, {0, 0, 0});
    image.set(1, 0, {255, 255, 255});
    image.set(2, 0, {255, 255, 255});
    image.set(3, 0, {255, 0, 0, 0});
    const LinearImage one = ImageDownscaler::downscale(image.view(), 1);
    ASSERT_EQ(one.pixels.size(), 1u);
    EXPECT_NEAR(one.pixels[0].alpha, 0.75, 1e-6);
    EXPECT_NEAR(one.pixels[0].red / one.pixels[0].alpha, 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(one.pixels[0].blue, one.pixels[0].red, 1e-7);

    // 3 → 2 pixels: the middle pixel is split between the two.
    TestImage three(3, 1);
    three.set(0, 0, {255, 255, 255});
    three.set(1, 0, {0, 0, 0});
    three.set(2, 0, {0, 0, 0});
    const LinearImage two = ImageDownscaler::downscale(three.view(), 2);
    ASSERT_EQ(two.width, 2);
    EXPECT_NEAR(two.pixels[0].red, 2.0 / 3.0, 1e-6);
    EXPECT_NEAR(two.pixels[1].red, 0.0, 1e-7);
    EXPECT_NEAR(two.pixels[1].alpha, 1.0, 1e-6);
}

} // namespace
