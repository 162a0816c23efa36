#pragma once

#include "color/rgbacolor.h"

#include <string>

// What `huewick-cli contrast FG BG` prints: the WCAG 2 contrast ratio with its AA and AAA levels
// for normal and large text, and the APCA lightness contrast of the text colour FG on BG.
namespace huewick::ContrastReport {

struct Check {
    RGBAColor foreground;
    RGBAColor background;
    double ratio;  // WCAG 2, 1...21, not rounded
    double apcaLc; // signed: negative for light text on a darker background
    // Levels judged on the ratio as computed, never on its rounded text (4.499 fails AA).
    bool aaNormal;  // >= 4.5
    bool aaLarge;   // >= 3
    bool aaaNormal; // >= 7
    bool aaaLarge;  // >= 4.5
};

Check check(const RGBAColor& foreground, const RGBAColor& background);

// Aligned lines: the pair, "WCAG 2 ratio  5.59:1" (two decimals, rounded half away from zero),
// a pass or fail line per level, and "APCA Lc  76.5" (one decimal).
std::string text(const Check& check);

// One JSON object in the writer's pretty, key-sorted form: "aa" and "aaa" {"large", "normal"}
// booleans, "apcaLc" (the full number), "background", "foreground" (hex) and "ratio" (two decimals).
std::string json(const Check& check);

} // namespace huewick::ContrastReport
