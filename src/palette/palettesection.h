/*
 * Holds a titled group of colours as a plain value that owns its texts and entries. Equality and
 * hash both cover the same four members, so a new member has to be added to the hash by hand,
 * while the defaulted comparison picks it up itself.
 */
#pragma once

#include "palette/namedcolor.h"

#include <string>
#include <vector>

namespace huewick {

// A titled group of colours (a harmony, the monochromatic set, the tonal scale).
struct PaletteSection {
    std::string id;
    std::string title;
    std::string subtitle;
    std::vector<NamedColor> colors;

    friend bool operator==(const PaletteSection&, const PaletteSection&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::PaletteSection> {
    std::size_t operator()(const huewick::PaletteSection& s) const noexcept {
        std::size_t h = huewick::hashCombine(0, std::string_view(s.id));
        h = huewick::hashCombine(h, std::string_view(s.title));
        h = huewick::hashCombine(h, std::string_view(s.subtitle));
        // Entries are mixed in list order, which equality also respects; an empty list leaves the
        // hash as it stands.
        for (const auto& c : s.colors)
            h = huewick::hashCombine(h, std::hash<huewick::NamedColor>{}(c));
        return h;
    }
};
