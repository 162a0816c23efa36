/*
 * Holds the four adjustable values of a colour and changes one at a time without disturbing the
 * others. A new value is clamped to its channelRange on the way in. Conversion to OKLCH or sRGB
 * happens on demand from the stored numbers, so hue wrapping and gamut mapping are not written
 * back.
 */
#include "color/oklchchannels.h"

#include "color/colortext.h"

#include <algorithm>
#include <cmath>

namespace huewick {

ChannelRange channelRange(OklchChannel channel) {
    switch (channel) {
    case OklchChannel::lightness:
        return {0.0, 1.0, 0.01};
    case OklchChannel::chroma:
        return {0.0, 0.37, 0.005};
    case OklchChannel::hue:
        return {0.0, 360.0, 1.0};
    case OklchChannel::alpha:
        return {0.0, 1.0, 0.01};
    }
    // Reached only by a value that names none of the enumerators.
    return {0.0, 1.0, 0.01};
}

OklchChannels OklchChannels::of(const RGBAColor& color) {
    const OKLCH c(color);
    // An sRGB colour's chroma stays below the range's top (about 0.32 at most).
    return {c.lightness, std::min(c.chroma, channelRange(OklchChannel::chroma).maximum), c.hue,
            std::clamp(color.alpha, 0.0, 1.0)};
}

double OklchChannels::value(OklchChannel channel) const {
    switch (channel) {
    case OklchChannel::lightness:
        return lightness;
    case OklchChannel::chroma:
        return chroma;
    case OklchChannel::hue:
        return hue;
    case OklchChannel::alpha:
        return alpha;
    }
    return 0;
}

OklchChannels OklchChannels::with(OklchChannel channel, double v) const {
    // std::clamp would hand NaN back unchanged, since both its comparisons are false, so NaN is
    // caught first.
    if (std::isnan(v))
        return *this;
    const ChannelRange range = channelRange(channel);
    v = std::clamp(v, range.minimum, range.maximum);
    OklchChannels out = *this;
    switch (channel) {
    case OklchChannel::lightness:
        out.lightness = v;
        break;
    case OklchChannel::chroma:
        out.chroma = v;
        break;
    case OklchChannel::hue:
        out.hue = v;
        break;
    case OklchChannel::alpha:
        out.alpha = v;
        break;
    }
    return out;
}

OKLCH OklchChannels::oklch() const {
    // The OKLCH constructor wraps hue 360 to 0 in the result; the channels here keep 360.
    return OKLCH(lightness, chroma, hue);
}

bool OklchChannels::insideSRGB() const {
    return oklch().insideSRGB();
}

RGBAColor OklchChannels::color() const {
    return ColorText::fromOKLCH(oklch(), alpha);
}

} // namespace huewick
