/*
 * Checks the colour vision simulation from two sides: recorded rows from another implementation
 * pin its numbers, and properties that need no recorded data pin the greys, the identity cases,
 * the severity cap and alpha. The property tests walk allColorVisions(), so a vision added to that
 * list is tested at once, while the fixture's type map and the table of names are written by hand
 * and have to be extended. The last test covers the words for each vision.
 */
#include "color/colorvision.h"
#include "fixturerows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

using huewick::ColorVision;
using huewick::RGBAColor;
using huewick::simulateColorVision;

namespace {

// The text has to be a valid hex colour: the optional is dereferenced unchecked.
RGBAColor hex(const std::string& text) {
    return *RGBAColor::fromHex(text);
}

// tests/data/vision/machado2009-culori.txt: outputs of culori's Machado 2009 filters and its
// linear-light greyscale filter, written by make-fixtures.mjs beside it.
TEST(ColorVision, MatchesCuloriFixture) {
    // Keys are the type words in the fixture's first column; at() throws on a word missing here,
    // which fails the test instead of skipping the row.
    const std::map<std::string, ColorVision> types = {{"protan", ColorVision::protanopia},
                                                      {"deutan", ColorVision::deuteranopia},
                                                      {"tritan", ColorVision::tritanopia},
                                                      {"achroma", ColorVision::achromatopsia}};
    const auto rows = huewick::testing::fixtureRows("vision/machado2009-culori.txt");
    // An unreadable file gives no rows, and the loop below would then pass without checking a
    // single colour.
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    for (const std::string& line : rows) {
        std::istringstream in(line);
        std::string type, input;
        double severity, r, g, b;
        ASSERT_TRUE(in >> type >> severity >> input >> r >> g >> b) << line;
        const RGBAColor out = simulateColorVision(hex(input), types.at(type), severity);
        EXPECT_NEAR(out.red, r, 1e-9) << line;
        EXPECT_NEAR(out.green, g, 1e-9) << line;
        EXPECT_NEAR(out.blue, b, 1e-9) << line;
        EXPECT_EQ(out.hex(), RGBAColor(r, g, b).hex()) << line;
    }
}

// The published matrices' rows each add up to 1 within their six decimals, so a grey keeps its
// level under every simulation and severity (and achromatopsia leaves it exactly as it is).
TEST(ColorVision, GrayStaysGray) {
    for (const char* gray : {"#000000", "#0A0A0A", "#404040", "#808080", "#C8C8C8", "#FFFFFF"}) {
        const RGBAColor in = hex(gray);
        for (ColorVision vision : huewick::allColorVisions()) {
            for (double severity : {0.1, 0.35, 0.5, 0.77, 1.0}) {
                const RGBAColor out = simulateColorVision(in, vision, severity);
                EXPECT_EQ(out.hex(), gray) << huewick::rawValue(vision) << ' ' << severity;
                // A grey's three channels are equal, so red is the reference for all of them; 1e-5
                // leaves room for the matrices' rounding yet is far below half a byte, about
                // 0.00196.
                EXPECT_NEAR(out.red, in.red, 1e-5) << gray;
                EXPECT_NEAR(out.green, in.red, 1e-5) << gray;
                EXPECT_NEAR(out.blue, in.red, 1e-5) << gray;
            }
        }
    }
}

// Severity 0, a negative or NaN severity and normal vision hand the colour back bit for bit, even
// one read from a hand-edited file with channels outside 0...1.
TEST(ColorVision, NoSimulationIsTheIdentity) {
    const RGBAColor colors[] = {hex("#6E56CF"), hex("#FF000080"),
                                RGBAColor::fromStoredChannels(1.5, -0.2, 0.3, 0.7)};
    for (const RGBAColor& c : colors) {
        for (ColorVision vision : huewick::allColorVisions()) {
            // NaN is false in every ordered comparison, so a plain `severity <= 0` test would let
            // it through to the arithmetic.
            for (double severity : {0.0, -0.5, static_cast<double>(NAN)})
                EXPECT_EQ(simulateColorVision(c, vision, severity), c) << huewick::rawValue(vision);
        }
        EXPECT_EQ(simulateColorVision(c, ColorVision::normal, 1.0), c);
    }
}

// The checks in the first loop would also pass if the simulation returned its input, so the last
// loop requires pure red to come out changed.
TEST(ColorVision, SeverityAboveOneIsFullAndAlphaIsKept) {
    const RGBAColor violet = hex("#6E56CF80");
    for (ColorVision vision : huewick::allColorVisions()) {
        EXPECT_EQ(simulateColorVision(violet, vision, 3.0), simulateColorVision(violet, vision, 1.0));
        EXPECT_EQ(simulateColorVision(violet, vision).alpha, violet.alpha);
    }
    // The dichromacies and achromatopsia actually change a saturated colour.
    for (ColorVision vision : {ColorVision::protanopia, ColorVision::deuteranopia, ColorVision::tritanopia,
                               ColorVision::achromatopsia})
        EXPECT_NE(simulateColorVision(hex("#FF0000"), vision).hex(), "#FF0000") << huewick::rawValue(vision);
}

TEST(ColorVision, Names) {
    // Case is ignored and short forms such as "TRITAN" are taken, but "protanopia " shows that
    // spaces are not trimmed and "deut" that not just any prefix will do.
    const struct {
        const char* word;
        std::optional<ColorVision> vision;
    } cases[] = {{"protanopia", ColorVision::protanopia},
                 {"Deuteranopia", ColorVision::deuteranopia},
                 {"TRITAN", ColorVision::tritanopia},
                 {"achromat", ColorVision::achromatopsia},
                 {"achromatopsia", ColorVision::achromatopsia},
                 {"normal", ColorVision::normal},
                 {"", std::nullopt},
                 {"protanopia ", std::nullopt},
                 {"red-green", std::nullopt},
                 {"deut", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(huewick::colorVisionFromName(c.word), c.vision) << c.word;
    for (ColorVision vision : huewick::allColorVisions())
        EXPECT_EQ(huewick::colorVisionFromName(huewick::rawValue(vision)), vision);
    EXPECT_EQ(huewick::displayName(ColorVision::normal), "Normal vision");
    EXPECT_EQ(huewick::displayName(ColorVision::deuteranopia), "Deuteranopia");
}

} // namespace
