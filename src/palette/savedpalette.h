#pragma once

#include "palette/savedcolors.h"
#include "palette/uuid.h"

#include <chrono>
#include <string>

namespace huewick {

// A moment in UTC, to the microsecond: this covers every date the file can hold (years 0000 to
// 9999), which nanoseconds (about 1678 to 2262) would not.
using Timestamp = std::chrono::sys_time<std::chrono::microseconds>;

// The current time as a Timestamp.
inline Timestamp currentTimestamp() {
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// A palette the user saved; identified by `id`. Its colours are kept compactly (a list holds a
// thousand of them); `colors.toVector()` gives them as records of their own.
struct SavedPalette {
    Uuid id;
    std::string name;
    Timestamp createdAt;
    RGBAColor source;
    SavedColors colors;

    friend bool operator==(const SavedPalette&, const SavedPalette&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::SavedPalette> {
    std::size_t operator()(const huewick::SavedPalette& p) const noexcept {
        std::size_t h = std::hash<huewick::Uuid>{}(p.id);
        h = huewick::hashCombine(h, std::string_view(p.name));
        h = huewick::hashCombine(h, static_cast<std::size_t>(p.createdAt.time_since_epoch().count()));
        h = huewick::hashCombine(h, std::hash<huewick::RGBAColor>{}(p.source));
        for (const huewick::SavedColors::Entry& c : p.colors)
            h = huewick::hashCombine(h, huewick::hashNamedColor(c.id, c.name, c.color, c.detail));
        return h;
    }
};
