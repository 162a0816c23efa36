#pragma once

#include "color/colorvision.h"
#include "palette/palettesection.h"
#include "palette/themepalette.h"

#include <string>
#include <vector>

namespace huewick {

// Everything derived from one source colour.
struct GeneratedPalette {
    RGBAColor source;
    std::string sourceName;
    std::vector<PaletteSection> harmonySections;
    PaletteSection monochromatic;
    PaletteSection tonal;
    ThemePalette lightTheme;
    ThemePalette darkTheme;

    // The flat list that is saved and installed: the source ("Source — <name>"), every harmony,
    // monochromatic and tonal entry, then the light and dark roles ("Light — ", "Dark — "),
    // keeping only the first entry of each name + hex pair. Computed afresh on every call.
    std::vector<NamedColor> exportColors() const;

    // The same palette as it looks with the given colour vision (simulateColorVision): the source
    // and every section and theme colour simulated; ids, names, titles and details unchanged.
    GeneratedPalette simulated(ColorVision vision, double severity = 1.0) const;

    friend bool operator==(const GeneratedPalette&, const GeneratedPalette&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::GeneratedPalette> {
    std::size_t operator()(const huewick::GeneratedPalette& p) const noexcept {
        std::size_t h = std::hash<huewick::RGBAColor>{}(p.source);
        h = huewick::hashCombine(h, std::string_view(p.sourceName));
        for (const auto& s : p.harmonySections)
            h = huewick::hashCombine(h, std::hash<huewick::PaletteSection>{}(s));
        h = huewick::hashCombine(h, std::hash<huewick::PaletteSection>{}(p.monochromatic));
        h = huewick::hashCombine(h, std::hash<huewick::PaletteSection>{}(p.tonal));
        h = huewick::hashCombine(h, std::hash<huewick::ThemePalette>{}(p.lightTheme));
        h = huewick::hashCombine(h, std::hash<huewick::ThemePalette>{}(p.darkTheme));
        return h;
    }
};
