#include "palette/palettegenerator.h"
#include "palette/swatchexchange.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace huewick;

namespace {

RGBAColor hex(const char* text) {
    return *RGBAColor::fromHex(text);
}

std::string bytesOf(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// One loose swatch and a group of two, worked out by hand from the format's description: "ASEF",
// version 1.0, the block count, then each block's type, the length of what follows, a name
// counted in UTF-16 units with its terminating zero, "RGB ", three big-endian floats and the
// colour kind 2 (normal).
TEST(SwatchExchange, BytesOfASmallPaletteMatchTheFormat) {
    // clang-format off
    const std::string expected = bytesOf({
        'A', 'S', 'E', 'F', 0x00, 0x01, 0x00, 0x00, // signature, version 1.0
        0x00, 0x00, 0x00, 0x05,                     // 5 blocks: colour, group start, 2 colours, group end
        // "Black" outside any group: 2 + 12 + 4 + 12 + 2 = 32 bytes
        0x00, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x06, 0x00, 'B', 0x00, 'l', 0x00, 'a', 0x00, 'c', 0x00, 'k',
        0x00, 0x00, 'R', 'G', 'B', ' ', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x02,
        // group "Mix": 2 + 8 = 10 bytes
        0xC0, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x04, 0x00, 'M', 0x00, 'i', 0x00, 'x', 0x00, 0x00,
        // "Red", 1.0 = 0x3F800000
        0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x04, 0x00, 'R', 0x00, 'e', 0x00, 'd', 0x00, 0x00, 'R', 'G',
        'B', ' ', 0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        // "é🎨": U+00E9, then U+1F3A8 as the surrogate pair D83C DFA8; #6EFF00 (its alpha 0 has no
        // place), 110/255 = 0x3EDCDCDD
        0x00, 0x01, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x04, 0x00, 0xE9, 0xD8, 0x3C, 0xDF, 0xA8, 0x00, 0x00, 'R', 'G',
        'B', ' ', 0x3E, 0xDC, 0xDC, 0xDD, 0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        // end of the group
        0xC0, 0x02, 0x00, 0x00, 0x00, 0x00,
    });
    // clang-format on
    const std::string written = SwatchExchange::write(std::vector<SwatchExchange::Group>{
        {"", {{"a", "Black", hex("#000000"), std::nullopt}}},
        {"Mix",
         {{"b", "Red", hex("#FF0000"), std::nullopt},
          {"c", "\u00E9\U0001F3A8", hex("#6EFF0000"), std::nullopt}}},
    });
    EXPECT_EQ(written, expected);
}

// ---- An independent reader -------------------------------------------------------------------

struct Swatch {
    std::string group; // empty outside any group
    std::string name;
    std::string hex;
    int kind;
};

struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    bool ok = true;

    std::uint32_t take(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (at >= bytes.size()) {
                ok = false;
                return 0;
            }
            v = (v << 8) | static_cast<unsigned char>(bytes[at++]);
        }
        return v;
    }

    // A counted UTF-16BE name with its terminating zero, as UTF-8.
    std::string name() {
        const std::uint32_t units = take(2);
        std::vector<std::uint32_t> u;
        for (std::uint32_t i = 0; i < units; ++i)
            u.push_back(take(2));
        ok = ok && !u.empty() && u.back() == 0;
        std::string out;
        for (std::size_t i = 0; i + 1 < u.size(); ++i) {
            std::uint32_t c = u[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 2 < u.size())
                c = 0x10000 + ((c - 0xD800) << 10) + (u[++i] - 0xDC00);
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                out += static_cast<char>(0xE0 | (c >> 12));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (c >> 18));
                out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    }
};

// Reads every swatch; fails the test on anything the format does not allow.
std::vector<Swatch> readAse(const std::string& bytes) {
    Reader r{bytes};
    std::vector<Swatch> out;
    EXPECT_EQ(bytes.substr(0, 4), "ASEF");
    r.at = 4;
    EXPECT_EQ(r.take(2), 1u);
    EXPECT_EQ(r.take(2), 0u);
    const std::uint32_t blocks = r.take(4);
    std::string group;
    bool inGroup = false;
    for (std::uint32_t b = 0; b < blocks && r.ok; ++b) {
        const std::uint32_t type = r.take(2);
        const std::uint32_t length = r.take(4);
        const std::size_t end = r.at + length;
        if (type == 0xC001) {
            EXPECT_FALSE(inGroup) << "nested group";
            group = r.name();
            inGroup = true;
        } else if (type == 0xC002) {
            EXPECT_TRUE(inGroup) << "group end outside a group";
            group.clear();
            inGroup = false;
        } else {
            EXPECT_EQ(type, 1u);
            Swatch s{group, r.name(), "#", 0};
            EXPECT_EQ(bytes.substr(r.at, 4), "RGB ");
            r.at += 4;
            for (int i = 0; i < 3; ++i) {
                const float f = std::bit_cast<float>(r.take(4));
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02X", static_cast<int>(std::lround(f * 255)));
                s.hex += digits;
            }
            s.kind = static_cast<int>(r.take(2));
            out.push_back(s);
        }
        EXPECT_EQ(r.at, end) << "block " << b << " is not as long as it says";
        r.at = end;
    }
    EXPECT_TRUE(r.ok) << "cut short";
    EXPECT_FALSE(inGroup) << "a group is not closed";
    EXPECT_EQ(r.at, bytes.size()) << "bytes after the last block";
    return out;
}

// The reader against the hand-made fixture above first, so that it is known to read right.
TEST(SwatchExchange, TheIndependentReaderReadsTheFixture) {
    const auto swatches = readAse(SwatchExchange::write(std::vector<SwatchExchange::Group>{
        {"", {{"a", "Black", hex("#000000"), std::nullopt}}},
        {"Mix",
         {{"b", "Red", hex("#FF0000"), std::nullopt},
          {"c", "\u00E9\U0001F3A8", hex("#6EFFFF"), std::nullopt}}},
    }));
    ASSERT_EQ(swatches.size(), 3u);
    EXPECT_EQ(swatches[0].group, "");
    EXPECT_EQ(swatches[1].group, "Mix");
    EXPECT_EQ(swatches[2].name, "\u00E9\U0001F3A8");
    EXPECT_EQ(swatches[2].hex, "#6EFFFF");
}

// A whole palette: the source outside the groups, then one group per section with every colour,
// named as in the palette and with the palette's #RRGGBB, all normal colours. Programs find a
// swatch by its name, so a name that came before is followed by its count (each harmony's "Base"
// is "Base", "Base 2", …): no two swatches share a name.
TEST(SwatchExchange, APaletteReadsBackSectionBySection) {
    const GeneratedPalette p = PaletteGenerator::generate(hex("#6E56CF80"));
    std::vector<Swatch> expected{{"", "Source \u2014 Violet", "#6E56CF", 2}};
    std::map<std::string, int> seen;
    auto add = [&](const std::string& title, const std::vector<NamedColor>& colors) {
        for (const NamedColor& c : colors) {
            const int n = ++seen[c.name];
            expected.push_back({title, n == 1 ? c.name : c.name + " " + std::to_string(n), c.color.hex(), 2});
        }
    };
    for (const PaletteSection& s : p.harmonySections)
        add(s.title, s.colors);
    add("Monochromatic", p.monochromatic.colors);
    add("Tonal scale", p.tonal.colors);
    add("Light theme", p.lightTheme.colors);
    add("Dark theme", p.darkTheme.colors);

    const auto read = readAse(SwatchExchange::write(p));
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].group, expected[i].group);
        EXPECT_EQ(read[i].name, expected[i].name);
        EXPECT_EQ(read[i].hex, expected[i].hex);
        EXPECT_EQ(read[i].kind, 2);
    }
    std::set<std::string> names;
    for (const Swatch& swatch : read)
        EXPECT_TRUE(names.insert(swatch.name).second) << swatch.name;
}

} // namespace
