#pragma once

#include "color/oklchchannels.h"
#include "color/rgbacolor.h"

#include <vector>

// What a channel's slider track shows: the colour each value along it would give with the other
// three channels held, and where the track leaves sRGB and Display P3.
namespace huewick::GamutTrack {

struct Column {
    double value;         // the channel's value at the column's centre
    RGBAColor color;      // what the value gives: its sRGB fallback where it lies outside sRGB
    bool insideSRGB;      // whether the asked colour itself lies inside sRGB
    bool insideDisplayP3; // and inside Display P3
};

// `count` columns of equal width from the channel's minimum to its maximum, each with the colour
// of `values` with the channel set to the column's centre value. The lightness, chroma and hue
// tracks are opaque; the alpha track's columns carry their alpha (drawn over a checkerboard).
std::vector<Column> columns(const OklchChannels& values, OklchChannel channel, int count);

enum class Gamut { sRGB, displayP3 };

// The values along the channel's range where the colour crosses the gamut's edge, in ascending
// order: each found between two neighbouring sample values (`samples` of them across the range)
// of which one lies inside and one outside, to within a thousandth of a unit step. Empty when the
// whole track lies on one side, and for alpha, which does not move a colour in or out.
std::vector<double> edges(const OklchChannels& values, OklchChannel channel, Gamut gamut, int samples = 256);

} // namespace huewick::GamutTrack
