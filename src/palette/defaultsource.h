#pragma once

#include "color/rgbacolor.h"

#include <string>
#include <string_view>

namespace huewick {

// The source colour a palette starts from when none is given: the panel's first colour and the
// command line's default, violet "#6E56CF".
inline constexpr std::string_view kDefaultSourceHex = "#6E56CF";

// kDefaultSourceHex as a colour; the literal always parses.
inline RGBAColor defaultSource() {
    return *RGBAColor::fromHex(kDefaultSourceHex);
}

} // namespace huewick
