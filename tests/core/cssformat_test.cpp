#include "color/colortext.h"
#include "color/copyformat.h"
#include "color/cssformat.h"

#include "testlocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using huewick::RGBAColor;
namespace Css = huewick::CssFormat;

namespace {

// ---- The reading side, written from CSS Color 4's conversion code, not from the writer ----------

using Channels = std::array<double, 3>;

// The sRGB transfer curve on any value, mirrored for negatives (CSS's gam_sRGB).
double gamma(double v) {
    const double a = std::fabs(v);
    return a > 0.0031308 ? std::copysign(1.055 * std::pow(a, 1 / 2.4) - 0.055, v) : 12.92 * v;
}

// OKLCH (lightness 0...1) → OKLab → LMS → XYZ (D65) → linear sRGB → sRGB, with CSS's matrices.
Channels oklchToSrgb(double L, double C, double H) {
    const double h = H * M_PI / 180, a = C * std::cos(h), b = C * std::sin(h);
    double l = L + 0.3963377773761749 * a + 0.2158037573099136 * b;
    double m = L - 0.1055613458156586 * a - 0.0638541728258133 * b;
    double s = L - 0.0894841775298119 * a - 1.2914855480194092 * b;
    l = l * l * l, m = m * m * m, s = s * s * s;
    const double x = 1.2268798758459243 * l - 0.5578149944602171 * m + 0.2813910456659647 * s;
    const double y = -0.0405757452148008 * l + 1.1122868032803170 * m - 0.0717110580655164 * s;
    const double z = -0.0763729366746601 * l - 0.4214933324022432 * m + 1.5869240198367816 * s;
    return {gamma(12831.0 / 3959 * x - 329.0 / 214 * y - 1974.0 / 3959 * z),
            gamma(-851781.0 / 878810 * x + 1648619.0 / 878810 * y + 36519.0 / 878810 * z),
            gamma(705.0 / 12673 * x - 2585.0 / 12673 * y + 705.0 / 667 * z)};
}

// CSS's hslToRgb (hue in degrees, saturation and lightness in 0...1).
Channels hslToSrgb(double hue, double s, double l) {
    hue = std::fmod(hue, 360);
    if (hue < 0)
        hue += 360;
    auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return l - s * std::min(l, 1 - l) * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

// A colour as a CSS reader delivers it in 8 bits. Texts a hair outside sRGB (at most a fraction of
// a byte: CSS's gamut mapping clips anything within its just-noticeable difference) are clipped.
std::array<int, 3> toBytes(const Channels& c) {
    std::array<int, 3> out{};
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = static_cast<int>(std::lround(std::clamp(c[i], 0.0, 1.0) * 255));
    return out;
}

struct Read {
    std::array<int, 3> bytes{};
    int alpha = 255;
    bool parsed = false;
    bool grayHue = false; // the hue was `none`
};

// A CSS function text split into its name, its components and its alpha: "oklch(54.17% 0.17903
// none / 0.5)" gives "oklch", {"54.17%", "0.17903", "none"}, "0.5".
struct Function {
    std::string name;
    std::vector<std::string> components;
    std::string alpha;
};

std::optional<Function> split(const std::string& text) {
    const auto open = text.find('(');
    if (open == std::string::npos || text.back() != ')')
        return std::nullopt;
    Function f{text.substr(0, open), {}, {}};
    std::string inner = text.substr(open + 1, text.size() - open - 2);
    if (const auto slash = inner.find(" / "); slash != std::string::npos) {
        f.alpha = inner.substr(slash + 3);
        inner.resize(slash);
    }
    for (std::size_t from = 0; from <= inner.size();) {
        const auto space = std::min(inner.find(' ', from), inner.size());
        f.components.push_back(inner.substr(from, space - from));
        from = space + 1;
    }
    return f;
}

// A plain decimal number, or one with a "%" when `percent` (in any locale: not strtod's reading).
std::optional<double> number(std::string text, bool percent = false) {
    if (percent) {
        if (text.empty() || text.back() != '%')
            return std::nullopt;
        text.pop_back();
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

// The alpha byte of an alpha text; 255 without one, -1 when it does not read.
int alphaByte(const std::string& alpha) {
    if (alpha.empty())
        return 255;
    const std::optional<double> a = number(alpha);
    return a ? static_cast<int>(std::lround(*a * 255)) : -1;
}

// "oklch(54.17% 0.17903 288.03 / 0.5)"
Read readOklch(const std::string& text) {
    Read r;
    const auto f = split(text);
    if (!f || f->name != "oklch" || f->components.size() != 3)
        return r;
    const auto L = number(f->components[0], true), C = number(f->components[1]);
    r.grayHue = f->components[2] == "none";
    const auto H = r.grayHue ? std::optional<double>(0) : number(f->components[2]);
    r.alpha = alphaByte(f->alpha);
    if (!L || !C || !H || r.alpha < 0)
        return r;
    r.bytes = toBytes(oklchToSrgb(*L / 100, *C, *H));
    r.parsed = true;
    return r;
}

// "hsl(233.7 74% 56.9% / 0.424)"
Read readHsl(const std::string& text) {
    Read r;
    const auto f = split(text);
    if (!f || f->name != "hsl" || f->components.size() != 3)
        return r;
    const auto h = number(f->components[0]), s = number(f->components[1], true),
               l = number(f->components[2], true);
    r.alpha = alphaByte(f->alpha);
    if (!h || !s || !l || r.alpha < 0)
        return r;
    r.bytes = toBytes(hslToSrgb(*h, *s / 100, *l / 100));
    r.parsed = true;
    return r;
}

// "rgb(64 81 226 / 0.424)"
Read readRgb(const std::string& text) {
    Read r;
    const auto f = split(text);
    if (!f || f->name != "rgb" || f->components.size() != 3)
        return r;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto v = number(f->components[i]);
        if (!v || *v != std::round(*v) || *v < 0 || *v > 255)
            return r;
        r.bytes[i] = static_cast<int>(*v);
    }
    r.alpha = alphaByte(f->alpha);
    r.parsed = r.alpha >= 0;
    return r;
}

// The four bytes of what a reader got, and of a hex text ("#RRGGBB" is opaque: alpha 255).
std::array<int, 4> bytesOf(const Read& r) {
    return {r.bytes[0], r.bytes[1], r.bytes[2], r.alpha};
}
std::array<int, 4> bytesOfHex(const std::string& hex) {
    const long v = std::strtol(hex.c_str() + 1, nullptr, 16);
    return hex.size() == 9
               ? std::array<int, 4>{int(v >> 24) & 255, int(v >> 16) & 255, int(v >> 8) & 255, int(v & 255)}
               : std::array<int, 4>{int(v >> 16) & 255, int(v >> 8) & 255, int(v & 255), 255};
}

std::array<int, 3> bytesOf(const char* hex) {
    const RGBAColor c = *RGBAColor::fromHex(hex);
    return c.bytes();
}

// The reading side against values worked out elsewhere: HSL by hand from the textbook definition
// (hsl(210 50% 40%): l ± 0.2 → 0.2, 0.4, 0.6), OKLCH from culori 4 and colorjs.io, which both give
// these texts these colours.
TEST(CssFormat, TheTestsReaderAgreesWithWorkedValues) {
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"hsl(210 50% 40%)", "#336699"},
        {"hsl(0 100% 50%)", "#FF0000"},
        {"hsl(233.7 74% 56.9%)", "#4051E2"},
        {"hsl(90 20% 90%)", "#E6EBE0"},
        {"oklch(62.8% 0.2577 29.23)", "#FF0000"},
        {"oklch(85.9% 0.292 142)", "#1AFC00"}, // what the one-decimal text of #00FC00 read back as
        {"oklch(54.17% 0.17903 288.03)", "#6E56CF"},
        {"oklch(70% 0.1 200)", "#40B1B7"},
        {"oklch(40% 0.1 30)", "#742F25"},
        {"oklch(92.5% 0.05 100)", "#EEE8C2"},
    };
    for (const auto& c : cases) {
        const Read r = c.text[0] == 'h' ? readHsl(c.text) : readOklch(c.text);
        ASSERT_TRUE(r.parsed) << c.text;
        EXPECT_EQ(r.bytes, bytesOf(c.hex)) << c.text;
    }
}

// Expected texts worked out separately (HSL by the textbook definition, OKLCH coordinates from
// culori), not by this code.
TEST(CssFormat, Table) {
    struct Case {
        const char* input;
        const char* hex;
        const char* rgb;
        const char* hsl;
        const char* oklch;
    };
    const Case cases[] = {
        {"#6E56CF", "#6E56CF", "rgb(110 86 207)", "hsl(252 56% 57.5%)", "oklch(54.17% 0.17903 288.03)"},
        {"#6E56CF80", "#6E56CF80", "rgb(110 86 207 / 0.502)", "hsl(252 56% 57.5% / 0.502)",
         "oklch(54.17% 0.17903 288.03 / 0.502)"},
        {"#4051E26C", "#4051E26C", "rgb(64 81 226 / 0.424)", "hsl(233.7 74% 56.9% / 0.424)",
         "oklch(51.62% 0.21803 271.15 / 0.424)"},
        {"#FF0000", "#FF0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.25768 29.23)"},
        {"#00FF00", "#00FF00", "rgb(0 255 0)", "hsl(120 100% 50%)", "oklch(86.64% 0.29483 142.5)"},
        {"#00FC00", "#00FC00", "rgb(0 252 0)", "hsl(120 100% 49.4%)", "oklch(85.87% 0.29219 142.5)"},
        {"#0000FF", "#0000FF", "rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.31321 264.05)"},
        {"#336699", "#336699", "rgb(51 102 153)", "hsl(210 50% 40%)", "oklch(49.93% 0.09866 250.43)"},
        {"#FFFFFF", "#FFFFFF", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 none)"},
        {"#000000", "#000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 none)"},
        // 50% would be 127.5, on the edge between two bytes: one decimal more.
        {"#808080", "#808080", "rgb(128 128 128)", "hsl(0 0% 50.2%)", "oklch(59.99% 0 none)"},
        {"#FF00FF00", "#FF00FF00", "rgb(255 0 255 / 0)", "hsl(300 100% 50% / 0)",
         "oklch(70.17% 0.32249 328.36 / 0)"},
    };
    for (const Case& c : cases) {
        const RGBAColor color = *RGBAColor::fromHex(c.input);
        EXPECT_EQ(Css::hex(color), c.hex);
        EXPECT_EQ(Css::rgb(color), c.rgb);
        EXPECT_EQ(Css::hsl(color), c.hsl);
        EXPECT_EQ(Css::oklch(color), c.oklch);
    }
}

// A colour between bytes (as the generator makes them) is written as its hex text shows it.
TEST(CssFormat, TextsDescribeTheHexOfAColourBetweenBytes) {
    const RGBAColor between(0.5 / 255 + 110 / 255.0, 86.4 / 255, 206.6 / 255);
    ASSERT_EQ(between.hex(), "#6F56CF");
    EXPECT_EQ(readOklch(Css::oklch(between)).bytes, bytesOf("#6F56CF"));
    EXPECT_EQ(readHsl(Css::hsl(between)).bytes, bytesOf("#6F56CF"));
}

// Every alpha byte reads back to itself in each CSS form.
TEST(CssFormat, AlphaReadsBackToTheSameByte) {
    for (int a = 0; a < 256; ++a) {
        const RGBAColor c(64 / 255.0, 81 / 255.0, 226 / 255.0, a / 255.0);
        SCOPED_TRACE(a);
        EXPECT_EQ(readRgb(Css::rgb(c)).alpha, a) << Css::rgb(c);
        EXPECT_EQ(readHsl(Css::hsl(c)).alpha, a) << Css::hsl(c);
        EXPECT_EQ(readOklch(Css::oklch(c)).alpha, a) << Css::oklch(c);
        EXPECT_EQ(std::strtol(Css::hex(c).c_str() + 7, nullptr, 16), a == 255 ? 0 : a) << Css::hex(c);
    }
}

// An alpha between two bytes is written as the byte the hex form writes, in every form: 0.425494 is
// 108.5 bytes, so the hex form says 6D (109), and its own three decimals, 0.425 (108.375), would
// read back as 6C.
TEST(CssFormat, AnAlphaBetweenBytesReadsBackToTheHexFormsByte) {
    const struct {
        double alpha;
        const char* hex;
    } cases[] = {
        {0.425494, "#0945046D"},
        {108.5 / 255, "#0945046D"},
        {108.4999 / 255, "#0945046C"},
        {0.0019, "#09450400"}, // 0.48 of a byte: transparent, written "/ 0"
        {0.002, "#09450401"},
        {254.4 / 255, "#094504FE"},
        {254.6 / 255, "#094504FF"}, // below 1, but the byte of 1: the other texts read as opaque
        {0.5, "#09450480"},
    };
    for (const auto& c : cases) {
        const RGBAColor color(9 / 255.0, 69 / 255.0, 4 / 255.0, c.alpha);
        SCOPED_TRACE(c.alpha);
        EXPECT_EQ(Css::hex(color), c.hex);
        for (const std::string& text : {Css::rgb(color), Css::hsl(color), Css::oklch(color)}) {
            const Read r = text[0] == 'r' ? readRgb(text) : text[0] == 'h' ? readHsl(text) : readOklch(text);
            ASSERT_TRUE(r.parsed) << text;
            EXPECT_EQ(r.alpha, std::strtol(c.hex + 7, nullptr, 16)) << text;
        }
    }
    EXPECT_EQ(Css::rgb(RGBAColor(9 / 255.0, 69 / 255.0, 4 / 255.0, 0.425494)), "rgb(9 69 4 / 0.427)");
}

// ---- The whole cube ------------------------------------------------------------------------------

// Runs `check` on all 16,777,216 opaque colours over the machine's cores; returns how many read back
// exactly and prints the first few that do not.
// With `alphaOf`, each colour has the alpha it gives for the colour's 24-bit value.
template <typename Check> long wholeCube(Check check, double (*alphaOf)(int) = nullptr) {
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::atomic<long> exact{0};
    std::atomic<int> shown{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            long mine = 0;
            for (int rgb = static_cast<int>(t); rgb < (1 << 24); rgb += static_cast<int>(threads)) {
                const std::array<int, 3> bytes{rgb >> 16, (rgb >> 8) & 255, rgb & 255};
                const RGBAColor c(bytes[0] / 255.0, bytes[1] / 255.0, bytes[2] / 255.0,
                                  alphaOf ? alphaOf(rgb) : 1.0);
                std::string text;
                if (check(c, bytes, text))
                    ++mine;
                else if (shown++ < 10)
                    std::printf("  %s reads back differently: %s\n", Css::hex(c).c_str(), text.c_str());
            }
            exact += mine;
        });
    for (std::thread& w : workers)
        w.join();
    return exact;
}

// The whole cube takes seconds in the plain build and many times that under AddressSanitizer (gcc's
// __SANITIZE_ADDRESS__, clang's __has_feature), so it is skipped there: the tables above run the
// same code under the sanitizers, and every plain build checks all 16,777,216 colours.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HUEWICK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(HUEWICK_SANITIZED)
#define HUEWICK_SKIP_WHOLE_CUBE() GTEST_SKIP() << "the whole cube runs in the plain build"
#else
#define HUEWICK_SKIP_WHOLE_CUBE()
#endif

TEST(CssFormat, EveryOklchTextReadsBackToItsColor) {
    HUEWICK_SKIP_WHOLE_CUBE();
    std::atomic<long> wrongHue{0};
    const long exact = wholeCube([&](const RGBAColor& c, const std::array<int, 3>& bytes, std::string& text) {
        text = Css::oklch(c);
        const Read r = readOklch(text);
        // `none` exactly for the grays.
        if (r.grayHue != (bytes[0] == bytes[1] && bytes[1] == bytes[2]))
            ++wrongHue;
        return r.parsed && r.bytes == bytes;
    });
    EXPECT_EQ(exact, 1 << 24);
    EXPECT_EQ(wrongHue, 0);
}

TEST(CssFormat, EveryHslTextReadsBackToItsColor) {
    HUEWICK_SKIP_WHOLE_CUBE();
    const long exact = wholeCube([](const RGBAColor& c, const std::array<int, 3>& bytes, std::string& text) {
        text = Css::hsl(c);
        const Read r = readHsl(text);
        return r.parsed && r.bytes == bytes;
    });
    EXPECT_EQ(exact, 1 << 24);
}

// Huewick's own colour reader takes every copy text back to the colour it was written from: a
// text a hair outside sRGB (the OKLCH of a dark blue) is not moved by the gamut mapping.
TEST(CssFormat, EveryCopyTextReadsBackThroughTheColorReader) {
    HUEWICK_SKIP_WHOLE_CUBE();
    const long exact = wholeCube([](const RGBAColor& c, const std::array<int, 3>&, std::string& text) {
        for (const std::string& written : {Css::oklch(c), Css::hsl(c), Css::rgb(c)}) {
            const std::optional<RGBAColor> read = huewick::ColorText::read(written);
            if (!read || read->hex() != c.hex()) {
                text = written;
                return false;
            }
        }
        return true;
    });
    EXPECT_EQ(exact, 1 << 24);
}

// An alpha that is no whole byte, for every colour of the cube: all 255 bytes below 1, each with a
// fraction that lies at, just beside or well away from the middle between two bytes.
double alphaBetweenBytes(int rgb) {
    constexpr double kFractions[] = {0.5, 0.499, 0.501, 0.4, 0.6, 0.45, 0.55, 0.13, 0.87};
    const int byte = (rgb * 7 + (rgb >> 16)) % 255;
    return (byte + kFractions[(rgb >> 3) % std::size(kFractions)]) / 255.0;
}

// Every copy text of a colour with a non-byte alpha reads back to the bytes of its hex form, alpha
// pair included: with the reader above, and with Huewick's own colour reader. Under a German locale,
// whose decimal comma would show wherever a number went through the C library's locale.
TEST(CssFormat, EveryCopyTextOfANonByteAlphaReadsBackToItsHexForm) {
    HUEWICK_SKIP_WHOLE_CUBE();
    const huewick::test::GermanNumbers german;
    if (!german.active())
        std::printf("  (%s is not installed: the cube runs in the current locale)\n",
                    huewick::test::kGermanLocale);
    const long exact = wholeCube(
        [](const RGBAColor& c, const std::array<int, 3>&, std::string& text) {
            const std::string hex = Css::hex(c);
            for (const huewick::CopyFormat format :
                 {huewick::CopyFormat::rgb, huewick::CopyFormat::hsl, huewick::CopyFormat::oklch}) {
                const std::string written = huewick::copyText(c, format);
                const Read r = written[0] == 'r'   ? readRgb(written)
                               : written[0] == 'h' ? readHsl(written)
                                                   : readOklch(written);
                const std::optional<RGBAColor> own = huewick::ColorText::read(written);
                if (!r.parsed || bytesOf(r) != bytesOfHex(hex) || !own ||
                    bytesOfHex(Css::hex(*own)) != bytesOfHex(hex)) {
                    text = written;
                    return false;
                }
            }
            return true;
        },
        alphaBetweenBytes);
    EXPECT_EQ(exact, 1 << 24);
}

} // namespace
