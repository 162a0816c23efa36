#pragma once

#include "color/oklchchannels.h"

#include <optional>
#include <string>
#include <string_view>

namespace huewick {

// A value given for one OKLCH channel on the command line: absolute ("60%", "0.12", "290") or a
// signed change that is added ("+5%", "-0.02", "+30"). Lightness and alpha are in per cent (the
// "%" may be left out), chroma a plain number, hue in degrees ("deg" may follow).
struct ChannelChange {
    bool relative = false;
    double amount = 0; // in the channel's own units: lightness and alpha 0...1, hue in degrees

    // The change a text names, or nullopt with `error` saying why: not a number, a unit where none
    // belongs, not finite, or an absolute lightness or alpha above 100%. A sign makes it a change
    // (ASCII or U+2212 minus), so an absolute value is never negative.
    static std::optional<ChannelChange> read(std::string_view text, OklchChannel channel, std::string& error);

    // The channel's new value from `current`: lightness and alpha held in 0...1, chroma at 0 or
    // more, hue wrapped round into 0...360.
    double appliedTo(double current, OklchChannel channel) const;
};

} // namespace huewick
