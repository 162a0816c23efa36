/*
 * Flattens a palette into one ordered list for export, and derives a copy of it with its colours
 * passed through a colour vision simulation. Both work on copies and leave the palette itself
 * unchanged.
 */
#include "palette/generatedpalette.h"

#include <unordered_set>

namespace huewick {

std::vector<NamedColor> GeneratedPalette::exportColors() const {
    std::vector<NamedColor> all;
    all.push_back(NamedColor{"source", "Source \u2014 " + sourceName, source, std::nullopt});
    for (const PaletteSection& section : harmonySections)
        all.insert(all.end(), section.colors.begin(), section.colors.end());
    all.insert(all.end(), monochromatic.colors.begin(), monochromatic.colors.end());
    all.insert(all.end(), tonal.colors.begin(), tonal.colors.end());
    // The prefix goes on both id and name, so a role with the same name and colour in both themes
    // survives the duplicate check below.
    for (const NamedColor& role : lightTheme.colors)
        all.push_back(NamedColor{"light." + role.id, "Light \u2014 " + role.name, role.color, role.detail});
    for (const NamedColor& role : darkTheme.colors)
        all.push_back(NamedColor{"dark." + role.id, "Dark \u2014 " + role.name, role.color, role.detail});

    // The first entry of each name + hex pair wins; order is kept.
    std::unordered_set<std::string> seen;
    std::vector<NamedColor> kept;
    kept.reserve(all.size());
    for (NamedColor& entry : all) {
        // Ids are not compared: two entries with equal name and hex but different ids collapse
        // into the earlier one.
        if (seen.insert(entry.name + "|" + entry.color.hex()).second)
            kept.push_back(std::move(entry));
    }
    return kept;
}

// Names, ids and details stay as they were, so calling exportColors on the result lists simulated
// colours under the original names.
GeneratedPalette GeneratedPalette::simulated(ColorVision vision, double severity) const {
    GeneratedPalette out = *this;
    auto simulate = [&](std::vector<NamedColor>& colors) {
        for (NamedColor& c : colors)
            c.color = simulateColorVision(c.color, vision, severity);
    };
    out.source = simulateColorVision(source, vision, severity);
    for (PaletteSection& section : out.harmonySections)
        simulate(section.colors);
    simulate(out.monochromatic.colors);
    simulate(out.tonal.colors);
    simulate(out.lightTheme.colors);
    simulate(out.darkTheme.colors);
    return out;
}

} // namespace huewick
