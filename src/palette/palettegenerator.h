#pragma once

#include "color/oklch.h"
#include "palette/generatedpalette.h"

#include <string>

namespace huewick {

// Turns one source colour into a complete palette. Stateless: no fields, no caches; every call
// starts from scratch and equal sources give equal palettes.
struct PaletteGenerator {
    // The whole palette of a source colour: name, five harmonies, monochromatic, tonal and the two
    // themes. The source is kept exactly as given (alpha included); every generated entry is opaque.
    static GeneratedPalette generate(const RGBAColor& source);

    // Five lightness steps of the source's hue ("Air" ... "Ink").
    static PaletteSection monochromaticSection(const OKLCH& base);

    // The steps 50 ... 950; reads only chroma and hue of the base.
    static PaletteSection tonalSection(const OKLCH& base);

    // The ten roles of the light or dark theme, text and fills corrected for contrast.
    static ThemePalette theme(const OKLCH& base, Appearance appearance);

    // The foreground, or the first 0.025 lightness step towards the readable side that reaches
    // `minimum` against the background (at most 32 steps); white or black when none does. A
    // ratio counts only when it is reached on the exact channels and on the bytes of both hex texts.
    static RGBAColor ensureContrast(const RGBAColor& foreground, const RGBAColor& background, double minimum);

    // The fill, or the first 0.025 lightness step (at most 20) on which the better of the two text
    // colours (chosen on the exact channels) reaches 4.5:1, on the exact channels and on the bytes
    // of both hex texts (#09090A, #FBFBFC); the fill unchanged when none does.
    static RGBAColor ensureReadableFill(const RGBAColor& fill);

    // "+30°", "−30°" (U+2212): the offset rounded half away from zero.
    static std::string signedDegrees(double degrees);
};

} // namespace huewick
