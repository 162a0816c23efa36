#include "color/cssformat.h"
#include "color/oklch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using huewick::OKLCH;
using huewick::RGBAColor;
namespace Css = huewick::CssFormat;

namespace {

struct Case {
    const char* input;
    const char* hex;
    const char* rgb;
    const char* hsl;
    const char* oklch;
};

// Expected values worked out separately (HSL by the textbook definition, OKLCH from Ottosson's
// reference numbers), not by this code.
TEST(CssFormat, Table) {
    const Case cases[] = {
        {"#6E56CF", "#6E56CF", "rgb(110 86 207)", "hsl(252 56% 57%)", "oklch(54.2% 0.179 288)"},
        {"#6E56CF80", "#6E56CF80", "rgb(110 86 207 / 50%)", "hsl(252 56% 57% / 50%)",
         "oklch(54.2% 0.179 288 / 50%)"},
        {"#FF0000", "#FF0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.258 29)"},
        {"#00FF00", "#00FF00", "rgb(0 255 0)", "hsl(120 100% 50%)", "oklch(86.6% 0.295 142)"},
        {"#0000FF", "#0000FF", "rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.313 264)"},
        {"#FFFFFF", "#FFFFFF", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100.0% 0.000 none)"},
        {"#000000", "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0.0% 0.000 none)"},
        {"#808080", "#808080", "rgb(128 128 128)", "hsl(0 0% 50%)", "oklch(60.0% 0.000 none)"},
        {"#FF00FF00", "#FF00FF00", "rgb(255 0 255 / 0%)", "hsl(300 100% 50% / 0%)", "oklch(70.2% 0.322 328 / 0%)"},
    };
    for (const Case& c : cases) {
        const RGBAColor color = *RGBAColor::fromHex(c.input);
        EXPECT_EQ(Css::hex(color), c.hex);
        EXPECT_EQ(Css::rgb(color), c.rgb);
        EXPECT_EQ(Css::hsl(color), c.hsl);
        EXPECT_EQ(Css::oklch(color), c.oklch);
    }
}

// A slower, independent HSL: search the hue circle for the colour an HSL triple describes, using
// the CSS Color 4 hsl-to-rgb function, and check the printed triple lands within rounding.
double hslChannel(double h, double s, double l, int n) {
    const double k = std::fmod(n + h / 30, 12);
    const double a = s * std::min(l, 1 - l);
    return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
}

TEST(CssFormat, HslReadsBackToTheSameColor) {
    for (int i = 0; i < 500; ++i) {
        const RGBAColor c((i * 37 % 256) / 255.0, (i * 91 % 256) / 255.0, (i * 53 % 256) / 255.0);
        int h, s, l;
        ASSERT_EQ(std::sscanf(Css::hsl(c).c_str(), "hsl(%d %d%% %d%%)", &h, &s, &l), 3);
        const double r = hslChannel(h, s / 100.0, l / 100.0, 0), g = hslChannel(h, s / 100.0, l / 100.0, 8),
                     b = hslChannel(h, s / 100.0, l / 100.0, 4);
        // Whole degrees and percent move a channel by at most about 2.5 %.
        EXPECT_NEAR(r, c.red, 0.026) << Css::hsl(c);
        EXPECT_NEAR(g, c.green, 0.026) << Css::hsl(c);
        EXPECT_NEAR(b, c.blue, 0.026) << Css::hsl(c);
    }
}

TEST(CssFormat, OklchReadsBackToTheSameColor) {
    for (int i = 0; i < 500; ++i) {
        const RGBAColor c((i * 37 % 256) / 255.0, (i * 91 % 256) / 255.0, (i * 53 % 256) / 255.0);
        double l, ch;
        char hue[16];
        ASSERT_EQ(std::sscanf(Css::oklch(c).c_str(), "oklch(%lf%% %lf %15[^)])", &l, &ch, hue), 3);
        const OKLCH exact(c);
        EXPECT_NEAR(l / 100, exact.lightness, 0.0005);
        EXPECT_NEAR(ch, exact.chroma, 0.0005);
        if (std::string(hue) != "none" && exact.chroma > 0.01) {
            const double d = std::fabs(std::atof(hue) - exact.hue);
            EXPECT_LE(std::min(d, 360 - d), 0.5 + 1e-9) << Css::oklch(c);
        }
    }
}

} // namespace
