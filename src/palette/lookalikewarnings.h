#pragma once

#include "color/colorvision.h"
#include "palette/themepalette.h"

#include <string>
#include <vector>

// Where a theme's coloured fills become hard to tell apart for some colour vision.
namespace huewick::LookAlikeWarnings {

// Two fills count as alike when the OKLab distance of their simulated colours is below this.
//
// Why 0.04: about 0.02 is one just-noticeable difference in OKLab (the figure CSS Color 4 takes
// for deltaEOK). Two fills one JND apart can be told apart side by side under scrutiny, but not
// recognised as different roles at a glance in an interface, so twice that is asked for. The
// check with normal vision: the default theme's closest pair of fills is Accent and Warning,
// 0.059 apart in the light theme and 0.088 in the dark one, so it has no warning there; with
// deuteranopia its Success and Error come within 0.011 (the well-known red-green confusion).
constexpr double kThreshold = 0.04;

struct Warning {
    ColorVision vision;
    // The alike fills as groups, in role order; a group holds fills that are alike directly or
    // through a chain of alike pairs.
    std::vector<std::vector<std::string>> groups;
    // "Success and Error look alike with deuteranopia"; groups are joined with "; ".
    std::string text;
};

// The fills compared, in role order: Primary, Secondary, Accent, Success, Warning, Error (by id;
// a role the theme lacks is left out).
const std::vector<std::string>& fillIds();

// One warning per kind of colour vision (normal vision first, then in the order of
// allColorVisions) under which at least two fills are alike, each simulated at full severity.
// Empty when nothing is alike.
std::vector<Warning> forTheme(const ThemePalette& theme);

} // namespace huewick::LookAlikeWarnings
