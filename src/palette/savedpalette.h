#pragma once

#include "palette/namedcolor.h"
#include "palette/uuid.h"

#include <chrono>
#include <string>
#include <vector>

namespace huewick {

using Timestamp = std::chrono::system_clock::time_point;

// A palette the user saved; identified by `id`.
struct SavedPalette {
    Uuid id;
    std::string name;
    Timestamp createdAt;
    RGBAColor source;
    std::vector<NamedColor> colors;

    friend bool operator==(const SavedPalette&, const SavedPalette&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::SavedPalette> {
    std::size_t operator()(const huewick::SavedPalette& p) const noexcept {
        std::size_t h = std::hash<huewick::Uuid>{}(p.id);
        h = huewick::hashCombine(h, std::string_view(p.name));
        h = huewick::hashCombine(h, static_cast<std::size_t>(p.createdAt.time_since_epoch().count()));
        h = huewick::hashCombine(h, std::hash<huewick::RGBAColor>{}(p.source));
        for (const auto& c : p.colors)
            h = huewick::hashCombine(h, std::hash<huewick::NamedColor>{}(c));
        return h;
    }
};
