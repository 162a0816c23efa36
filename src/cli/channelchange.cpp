/*
 * Reads the text given for one OKLCH channel as an absolute value or a signed change, and later
 * applies it to a colour's current value. Reading takes off the sign, then the unit, and what is
 * left must be exactly one number. Per cent values are stored as fractions, so applying works in
 * the channel's own units.
 */
#include "cli/channelchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace huewick {
namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::optional<ChannelChange> ChannelChange::read(std::string_view text, OklchChannel channel,
                                                 std::string& error) {
    const bool percent = channel == OklchChannel::lightness || channel == OklchChannel::alpha;
    std::string_view rest = text;
    ChannelChange change;
    double sign = 1;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        change.relative = true;
        sign = rest.front() == '-' ? -1 : 1;
        rest.remove_prefix(1);
    } else if (rest.substr(0, 3) == "\u2212") { // the minus sign as typography writes it
        change.relative = true;
        sign = -1;
        // U+2212 takes three bytes in UTF-8.
        rest.remove_prefix(3);
    }
    // Only the channel's own unit is removed, so the % of "5%" given for chroma stays and fails as
    // trailing text.
    if (percent && endsWith(rest, "%"))
        rest.remove_suffix(1);
    else if (channel == OklchChannel::hue && endsWith(rest, "deg"))
        rest.remove_suffix(3);
    else if (channel == OklchChannel::hue && endsWith(rest, "\u00B0"))
        rest.remove_suffix(2);
    double value = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // One sign at most: from_chars would read the minus of "+-5" itself.
    if (rest.empty() || rest.front() == '-' || ec != std::errc() || end != rest.data() + rest.size()) {
        error = percent                           ? "not a per cent such as 60%, +5% or -5%"
                : channel == OklchChannel::chroma ? "not a number such as 0.12, +0.02 or -0.02"
                                                  : "not degrees such as 290, +30 or -30";
        return std::nullopt;
    }
    if (!std::isfinite(value)) {
        error = "not a finite number";
        return std::nullopt;
    }
    // "-5%" for lightness arrives as 5 with sign -1, becomes -5 and is stored as -0.05.
    value *= sign;
    if (percent)
        value /= 100.0;
    if (!change.relative && percent && value > 1) {
        error = "above 100%";
        return std::nullopt;
    }
    change.amount = value;
    return change;
}

double ChannelChange::appliedTo(double current, OklchChannel channel) const {
    const double v = relative ? current + amount : amount;
    switch (channel) {
    case OklchChannel::lightness:
    case OklchChannel::alpha:
        return std::clamp(v, 0.0, 1.0);
    case OklchChannel::chroma:
        return std::max(v, 0.0);
    case OklchChannel::hue: {
        // fmod keeps the sign of its first argument: 350 + 30 gives 20, but 10 - 30 gives -20,
        // which becomes 340.
        const double wrapped = std::fmod(v, 360.0);
        return wrapped < 0 ? wrapped + 360.0 : wrapped;
    }
    }
    return v;
}

} // namespace huewick
