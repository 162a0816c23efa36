/*
 * Walks one channel of an OKLCH colour across its range and tests the results against sRGB and
 * Display P3. Both functions set the channel through OklchChannels::with and keep no state. One
 * samples evenly spaced column centres; the other compares neighbouring samples and bisects where
 * their answers differ.
 */
#include "color/gamuttrack.h"

#include <algorithm>

namespace huewick::GamutTrack {
namespace {

bool inside(const OklchChannels& values, Gamut gamut) {
    const OKLCH c = values.oklch();
    return gamut == Gamut::sRGB ? c.insideSRGB() : c.insideDisplayP3();
}

} // namespace

std::vector<Column> columns(const OklchChannels& values, OklchChannel channel, int count) {
    std::vector<Column> out;
    if (count <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(count));
    const ChannelRange range = channelRange(channel);
    const double width = (range.maximum - range.minimum) / count;
    OklchChannels held = values;
    if (channel != OklchChannel::alpha)
        held.alpha = 1;
    for (int i = 0; i < count; ++i) {
        // The half step puts the sample in the column's middle: lightness in 4 columns gives
        // 0.125, 0.375, 0.625 and 0.875.
        const double v = range.minimum + width * (i + 0.5);
        const OklchChannels at = held.with(channel, v);
        const OKLCH c = at.oklch();
        const bool srgb = c.insideSRGB();
        // Display P3 contains sRGB, so the second test runs only for a colour that failed the
        // first.
        out.push_back({v, at.color(), srgb, srgb || c.insideDisplayP3()});
    }
    return out;
}

std::vector<double> edges(const OklchChannels& values, OklchChannel channel, Gamut gamut, int samples) {
    std::vector<double> out;
    if (channel == OklchChannel::alpha || samples < 2)
        return out;
    const ChannelRange range = channelRange(channel);
    auto valueAt = [&](int i) { return range.minimum + (range.maximum - range.minimum) * i / (samples - 1); };
    bool before = inside(values.with(channel, valueAt(0)), gamut);
    for (int i = 1; i < samples; ++i) {
        const bool now = inside(values.with(channel, valueAt(i)), gamut);
        if (now == before)
            continue;
        // Bisect between the two samples, keeping `low` on the side of `before`.
        double low = valueAt(i - 1);
        double high = valueAt(i);
        // For hue the unit is 1, so at 256 samples a gap of about 1.41 degrees takes 11 halvings
        // to get below 0.001.
        while (high - low > range.unit / 1000) {
            const double middle = (low + high) / 2;
            if (inside(values.with(channel, middle), gamut) == before)
                low = middle;
            else
                high = middle;
        }
        out.push_back((low + high) / 2);
        before = now;
    }
    return out;
}

} // namespace huewick::GamutTrack
