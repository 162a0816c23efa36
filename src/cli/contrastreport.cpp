/*
 * Judges a pair of colours once, then writes that one result as aligned text or as JSON. The
 * levels are fixed before either writer rounds, so a ratio of 4.499 is shown as 4.50 and still
 * fails AA.
 */
#include "cli/contrastreport.h"

#include "color/apcacontrast.h"
#include "color/decimaltext.h"
#include "persistence/jsoncodec.h"

#include <cmath>
#include <cstdio>

namespace huewick::ContrastReport {
namespace {

// Half away from zero, at a number of decimals.
double roundedTo(double value, int decimals) {
    // With two decimals, 5.594 becomes 559.4, rounds to 559 and comes back as 5.59.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

const char* verdict(bool pass) {
    return pass ? "pass" : "fail";
}

std::string boolean(bool value) {
    return value ? "true" : "false";
}

} // namespace

Check check(const RGBAColor& foreground, const RGBAColor& background) {
    const double ratio = foreground.contrastRatio(background);
    // Filled by position: normal before large for AA, then the same for AAA. All four are bool, so
    // a changed order would still compile.
    return {foreground,   background,   ratio,        apcaContrast(foreground, background),
            ratio >= 4.5, ratio >= 3.0, ratio >= 7.0, ratio >= 4.5};
}

// The numbers are written the same in every locale.
std::string text(const Check& c) {
    return c.foreground.hex() + " on " + c.background.hex() + "\n" + "WCAG 2 ratio      " +
           fixedDecimal(roundedTo(c.ratio, 2), 2) + ":1\n" + "  AA  normal text " + verdict(c.aaNormal) +
           " (4.5:1)\n" + "  AA  large text  " + verdict(c.aaLarge) + " (3:1)\n" + "  AAA normal text " +
           verdict(c.aaaNormal) + " (7:1)\n" + "  AAA large text  " + verdict(c.aaaLarge) + " (4.5:1)\n" +
           "APCA Lc           " + fixedDecimal(roundedTo(c.apcaLc, 1) + 0.0, 1) + "\n"; // + 0.0: no "-0.0"
}

std::string json(const Check& c) {
    // Takes large before normal, as the sorted keys have it, the reverse of the order in Check.
    // The outer keys are sorted by hand too, so a new one goes in its alphabetical place.
    auto levels = [](bool large, bool normal) {
        return "{\n    \"large\" : " + boolean(large) + ",\n    \"normal\" : " + boolean(normal) + "\n  }";
    };
    return "{\n"
           "  \"aa\" : " +
           levels(c.aaLarge, c.aaNormal) +
           ",\n"
           "  \"aaa\" : " +
           levels(c.aaaLarge, c.aaaNormal) +
           ",\n"
           "  \"apcaLc\" : " +
           JsonCodec::formatNumber(c.apcaLc) +
           ",\n"
           "  \"background\" : " +
           JsonCodec::quote(c.background.hex()) +
           ",\n"
           "  \"foreground\" : " +
           JsonCodec::quote(c.foreground.hex()) +
           ",\n"
           "  \"ratio\" : " +
           JsonCodec::formatNumber(roundedTo(c.ratio, 2)) +
           "\n"
           "}\n";
}

} // namespace huewick::ContrastReport
