#pragma once

#include "color/oklch.h"
#include "color/rgbacolor.h"

namespace huewick {

// The four values a person sets when adjusting a colour in OKLCH.
enum class OklchChannel { lightness, chroma, hue, alpha };

// A channel's range and its keyboard step: lightness and alpha 0...1 in steps of 0.01 (one per
// cent), chroma 0...0.37 in steps of 0.005, hue 0...360 in steps of 1 degree.
struct ChannelRange {
    double minimum;
    double maximum;
    double unit;
};

// The range of a channel, as above.
ChannelRange channelRange(OklchChannel channel);

// Lightness, chroma, hue and alpha as a person set them: unlike OKLCH they keep a hue where the
// colour has none (chroma 0, lightness 0 or 1), a hue of 360, and a chroma outside sRGB, so that
// adjusting one never moves another.
struct OklchChannels {
    double lightness = 0;
    double chroma = 0;
    double hue = 0;
    double alpha = 1;

    // The channels of an sRGB colour (its OKLCH and its alpha).
    static OklchChannels of(const RGBAColor& color);

    // One channel's value.
    double value(OklchChannel channel) const;

    // The same channels with one set to `value`, clamped into its range (a value that is not a
    // number leaves the channel as it was).
    OklchChannels with(OklchChannel channel, double value) const;

    // The OKLCH colour the channels name (hue 360 is hue 0); alpha aside.
    OKLCH oklch() const;

    // Whether that colour lies inside sRGB (OKLCH::insideSRGB).
    bool insideSRGB() const;

    // The sRGB colour they give: the colour itself inside sRGB, else its fallback by the mapping
    // an oklch() colour text gets (ColorText::fromOKLCH: lightness and hue kept, chroma lowered).
    RGBAColor color() const;

    friend bool operator==(const OklchChannels&, const OklchChannels&) = default;
};

} // namespace huewick
