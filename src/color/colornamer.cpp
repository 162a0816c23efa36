/*
 * Names an OKLCH colour by fixed thresholds. Low chroma is settled first, from lightness alone.
 * Any other colour takes the name of its hue band, preceded by a word for lightness or chroma when
 * one applies.
 */
#include "color/colornamer.h"

#include <array>
#include <string_view>

namespace huewick::ColorNamer {
namespace {

struct HueBand {
    double from; // inclusive
    double to;   // exclusive
    std::string_view name;
};

// The bands meet without gaps from 0 to 360, and Crimson stands at both ends because hue wraps
// around: 350 and 10 get the same name.
constexpr std::array<HueBand, 13> kHueBands{{
    {0, 15, "Crimson"},
    {15, 42, "Coral"},
    {42, 68, "Amber"},
    {68, 100, "Gold"},
    {100, 132, "Lime"},
    {132, 165, "Green"},
    {165, 198, "Mint"},
    {198, 225, "Cyan"},
    {225, 252, "Azure"},
    {252, 278, "Blue"},
    {278, 310, "Violet"},
    {310, 345, "Magenta"},
    {345, 360, "Crimson"},
}};

std::string_view neutralName(double l) {
    if (l >= 0 && l < 0.16)
        return "Near Black";
    if (l >= 0.16 && l < 0.38)
        return "Charcoal";
    if (l >= 0.38 && l < 0.72)
        return "Neutral Gray";
    if (l >= 0.72 && l < 0.92)
        return "Soft Gray";
    // Also reached by a lightness below 0 or NaN, which fails every test above.
    return "Near White";
}

std::string_view hueName(double h) {
    for (const HueBand& band : kHueBands)
        if (h >= band.from && h < band.to)
            return band.name;
    return "Color";
}

// The order of the tests decides: lightness 0.9 with chroma 0.25 is Pale, not Vivid.
std::string_view prefix(double l, double c) {
    if (l < 0.3)
        return "Deep";
    if (l >= 0.82)
        return "Pale";
    if (c >= 0.2)
        return "Vivid";
    if (l >= 0.68)
        return "Soft";
    return {};
}

} // namespace

std::string name(const OKLCH& color) {
    if (color.chroma < 0.025)
        return std::string(neutralName(color.lightness));
    const std::string_view hue = hueName(color.hue);
    const std::string_view pre = prefix(color.lightness, color.chroma);
    if (pre.empty())
        return std::string(hue);
    std::string out(pre);
    out += ' ';
    out += hue;
    return out;
}

} // namespace huewick::ColorNamer
