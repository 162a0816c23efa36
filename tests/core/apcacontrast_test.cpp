#include "color/apcacontrast.h"
#include "fixturerows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

using huewick::apcaContrast;
using huewick::RGBAColor;

namespace {

RGBAColor hex(const std::string& text) {
    return *RGBAColor::fromHex(text);
}

// The reference examples published with APCA-W3 (the test script of the apca-w3 package, in its
// short hex forms #888, #FFF, #000, #aaa, #123, #def, #444), text colour first.
TEST(ApcaContrast, PublishedReferenceExamples) {
    const struct {
        const char* text;
        const char* background;
        double lc;
    } cases[] = {
        {"#888888", "#FFFFFF", 63.056469930209424}, {"#FFFFFF", "#888888", -68.54146436644962},
        {"#000000", "#AAAAAA", 58.146262578561334}, {"#AAAAAA", "#000000", -56.24113336839742},
        {"#112233", "#DDEEFF", 91.66830811481631},  {"#DDEEFF", "#112233", -93.06770049484275},
        {"#112233", "#444444", 8.32326136957393},   {"#444444", "#112233", -7.526878460278154},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(apcaContrast(hex(c.text), hex(c.background)), c.lc, 1e-9)
            << c.text << " on " << c.background;
}

// tests/data/vision/apca-w3.txt: APCAcontrast of the apca-w3 npm package on the default theme's
// pairs, pairs near the clamps (tiny differences, near black) and pseudo-random pairs.
TEST(ApcaContrast, MatchesApcaW3Fixture) {
    const auto rows = huewick::testing::fixtureRows("vision/apca-w3.txt");
    ASSERT_FALSE(rows.empty()) << "fixture missing";
    for (const std::string& line : rows) {
        std::istringstream in(line);
        std::string text, background;
        double lc;
        ASSERT_TRUE(in >> text >> background >> lc) << line;
        EXPECT_NEAR(apcaContrast(hex(text), hex(background)), lc, 1e-9) << line;
    }
}

// Dark on light reads positive, light on dark negative; the same pair swapped changes sign.
TEST(ApcaContrast, PolaritySign) {
    const char* pairs[][2] = {{"#09090A", "#FBFBFC"},
                              {"#6E56CF", "#FFFFFF"},
                              {"#131121", "#F8F8FF"},
                              {"#000000", "#777777"},
                              {"#050509", "#4DC157"}};
    for (const auto& p : pairs) {
        const double darkOnLight = apcaContrast(hex(p[0]), hex(p[1]));
        const double lightOnDark = apcaContrast(hex(p[1]), hex(p[0]));
        EXPECT_GT(darkOnLight, 0) << p[0];
        EXPECT_LT(lightOnDark, 0) << p[0];
    }
    EXPECT_EQ(apcaContrast(hex("#6E56CF"), hex("#6E56CF")), 0.0);
}

TEST(ApcaContrast, IgnoresAlphaAndRejectsUnreadableLuminance) {
    EXPECT_EQ(apcaContrast(hex("#88888840"), hex("#FFFFFF")), apcaContrast(hex("#888888"), hex("#FFFFFF")));
    const RGBAColor tooBright = RGBAColor::fromStoredChannels(1.1, 1.1, 1.1, 1);
    const RGBAColor notANumber = RGBAColor::fromStoredChannels(NAN, 0, 0, 1);
    EXPECT_EQ(apcaContrast(tooBright, hex("#000000")), 0.0);
    EXPECT_EQ(apcaContrast(hex("#000000"), notANumber), 0.0);
}

} // namespace
