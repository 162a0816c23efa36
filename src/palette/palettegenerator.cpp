/*
 * Turns one source colour into a whole palette by working in OKLCH. generate converts the source
 * once and hands that base on: harmonies rotate its hue, the monochromatic and tonal sections set
 * lightness and scale chroma, and theme chooses lightness and chroma for each role. encoded brings
 * each result back to sRGB. Theme text and fills then go through ensureContrast or
 * ensureReadableFill, which step the lightness with chroma and hue held until the contrast rule is
 * met. Apart from constant tables, no state is shared between calls.
 */
#include "palette/palettegenerator.h"

#include "color/colornamer.h"
#include "color/decimaltext.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace huewick {
namespace {

// The offset is in degrees and is added to the source hue; an offset of 0 also makes generate
// label the entry "Source".
struct HarmonyEntry {
    std::string_view name;
    double offset;
};

struct HarmonySpec {
    std::string_view id;
    std::string_view title;
    std::string_view subtitle;
    std::vector<HarmonyEntry> entries;
};

// Built on the first call, because the entry vectors rule out a constexpr table like those below.
// An entry's position becomes part of its colour id, so reordering entries changes ids.
const std::array<HarmonySpec, 5>& harmonySpecs() {
    static const std::array<HarmonySpec, 5> specs{{
        {"complementary",
         "Complementary",
         "Direct contrast across the hue wheel",
         {{"Base", 0}, {"Complement", 180}}},
        {"analogous",
         "Analogous",
         "Low-friction neighboring hues",
         {{"Left", -30}, {"Base", 0}, {"Right", 30}}},
        {"split-complementary",
         "Split complementary",
         "Contrast with a more forgiving balance",
         {{"Base", 0}, {"Split left", 150}, {"Split right", 210}}},
        {"triadic",
         "Triadic",
         "Three evenly spaced accents",
         {{"Base", 0}, {"Triad two", 120}, {"Triad three", 240}}},
        {"tetradic",
         "Tetradic",
         "A rectangular four-color system",
         {{"Base", 0}, {"Tetrad two", 60}, {"Tetrad three", 180}, {"Tetrad four", 240}}},
    }};
    return specs;
}

// Lightness replaces the source's own, while chromaFactor multiplies the source chroma before the
// section's floor is applied.
struct Step {
    std::string_view name;
    double lightness; // kSourceLightness: the source's own lightness
    double chromaFactor;
};

// Lies outside the 0 to 1 lightness scale, so no real step can be mistaken for it, and it can be
// compared exactly.
constexpr double kSourceLightness = -1; // marker for "Base"

constexpr std::array<Step, 5> kMonochromaticSteps{{
    {"Air", 0.94, 0.22},
    {"Mist", 0.82, 0.48},
    {"Base", kSourceLightness, 1.0},
    {"Deep", 0.38, 0.9},
    {"Ink", 0.22, 0.66},
}};

constexpr std::array<Step, 11> kTonalSteps{{
    {"50", 0.97, 0.10},
    {"100", 0.92, 0.22},
    {"200", 0.85, 0.38},
    {"300", 0.77, 0.56},
    {"400", 0.68, 0.78},
    {"500", 0.59, 1.0},
    {"600", 0.50, 0.98},
    {"700", 0.41, 0.88},
    {"800", 0.31, 0.72},
    {"900", 0.22, 0.56},
    {"950", 0.15, 0.42},
}};

// The floors keep a tint in scales made from nearly grey sources. With a source chroma of 0.05,
// "Air" would get 0.011 and is raised to 0.018, while "Base" keeps 0.05. A source chroma of 0
// gives 0.018 in all monochromatic steps, "Base" included.
constexpr double kMonochromaticChromaFloor = 0.018;
constexpr double kTonalChromaFloor = 0.012;
// These are the WCAG minimums for normal text: 7:1 is level AAA, 4.5:1 level AA.
constexpr double kTextContrast = 7.0;
constexpr double kFillContrast = 4.5;
constexpr double kLightnessStep = 0.025;

double clampUnit(double v) {
    if (v <= 0)
        return 0;
    if (v > 1)
        return 1;
    return v;
}

// Rounds half away from zero; a value that is not finite (only from a hand-edited file) shows 0.
long long roundedInteger(double value) {
    const double r = std::round(value);
    // The bound keeps the cast within the range of long long, where a larger value would be
    // undefined behaviour; such values show 0 too.
    return std::isfinite(r) && std::fabs(r) < 1e18 ? static_cast<long long>(r) : 0;
}

// "4.9:1 contrast", in every locale.
std::string contrastDetail(double ratio) {
    return fixedDecimal(ratio, 1) + ":1 contrast";
}

// A contrast rule holds only when it holds on the exact channels and on the bytes every export
// delivers (both colours rounded as their hex text rounds them): a WCAG checker sees the bytes.
bool meetsContrast(const RGBAColor& a, const RGBAColor& b, double minimum) {
    return a.contrastRatio(b) >= minimum && a.byteRounded().contrastRatio(b.byteRounded()) >= minimum;
}

// The fill reaches 4.5:1 with its better text colour (chosen on the exact channels).
bool readableFill(const RGBAColor& fill) {
    return meetsContrast(fill, fill.readableTextColor(), kFillContrast);
}

RGBAColor encoded(double lightness, double chroma, double hue) {
    return OKLCH(lightness, chroma, hue).toSRGB(1);
}

} // namespace

// The sign is always written, with the true minus character rather than a hyphen: -30 gives "−30°"
// and 210 gives "+210°", not wrapped to a negative angle.
std::string PaletteGenerator::signedDegrees(double degrees) {
    std::string out = degrees < 0 ? "\u2212" : "+";
    out += std::to_string(roundedInteger(std::fabs(degrees)));
    out += "\u00B0";
    return out;
}

// For a base of lightness 0.6 and chroma 0.2, "Air" becomes lightness 0.94, chroma 0.044 and
// detail "L 94", while "Base" keeps both values and shows "L 60". Ids use the step's index, so
// inserting a step shifts the ids after it.
PaletteSection PaletteGenerator::monochromaticSection(const OKLCH& base) {
    PaletteSection section{
        "monochromatic", "Monochromatic", "One hue, shaped through perceptual lightness", {}};
    section.colors.reserve(kMonochromaticSteps.size());
    for (std::size_t i = 0; i < kMonochromaticSteps.size(); ++i) {
        const Step& step = kMonochromaticSteps[i];
        const double lightness = step.lightness == kSourceLightness ? base.lightness : step.lightness;
        const double chroma = std::fmax(base.chroma * step.chromaFactor, kMonochromaticChromaFloor);
        const long long shown = roundedInteger(lightness * 100);
        section.colors.push_back(NamedColor{"monochromatic." + std::to_string(i), std::string(step.name),
                                            encoded(lightness, chroma, base.hue),
                                            "L " + std::to_string(shown)});
    }
    return section;
}

// The base gives only hue and chroma; its lightness is not used, so the source itself need not
// appear in the scale. Ids come from the step's name and survive reordering.
PaletteSection PaletteGenerator::tonalSection(const OKLCH& base) {
    PaletteSection section{"tonal", "Tonal scale", "Interface-ready steps from 50 through 950", {}};
    section.colors.reserve(kTonalSteps.size());
    for (const Step& step : kTonalSteps) {
        const double chroma = std::fmax(base.chroma * step.chromaFactor, kTonalChromaFloor);
        const std::string number(step.name);
        section.colors.push_back(NamedColor{"tone." + number, number,
                                            encoded(step.lightness, chroma, base.hue), "Tone " + number});
    }
    return section;
}

// Returns a foreground that already passes untouched, without a round trip through OKLCH.
RGBAColor PaletteGenerator::ensureContrast(const RGBAColor& foreground, const RGBAColor& background,
                                           double minimum) {
    if (meetsContrast(foreground, background, minimum))
        return foreground;
    const double backgroundLuminance = background.relativeLuminance();
    const OKLCH start(foreground);
    // The background alone sets the direction, once, so the search cannot swing back and forth:
    // dark backgrounds lighten the foreground, others darken it.
    const bool lighten = backgroundLuminance < 0.35;
    const double step = lighten ? kLightnessStep : -kLightnessStep;
    double lightness = start.lightness;
    // At most 32 steps of 0.025 move the lightness by 0.8. Once clamped at 0 or 1, further rounds
    // repeat the same candidate, and the search ends in plain white or black.
    for (int round = 0; round < 32; ++round) {
        lightness = clampUnit(lightness + step);
        const RGBAColor candidate = encoded(lightness, start.chroma, start.hue);
        if (meetsContrast(candidate, background, minimum))
            return candidate;
    }
    return lighten ? RGBAColor(1, 1, 1, 1) : RGBAColor(0, 0, 0, 1);
}

RGBAColor PaletteGenerator::ensureReadableFill(const RGBAColor& fill) {
    if (readableFill(fill))
        return fill;
    const OKLCH start(fill);
    // The direction is fixed from the original fill, but readableFill picks the text colour anew
    // for each candidate, so the text may switch between light and dark on the way.
    const double step = fill.relativeLuminance() > 0.18 ? -kLightnessStep : kLightnessStep;
    double lightness = start.lightness;
    // Twenty steps reach at most 0.5 away in lightness; if none passes, the caller gets its
    // original fill back.
    for (int round = 0; round < 20; ++round) {
        lightness = clampUnit(lightness + step);
        const RGBAColor candidate = encoded(lightness, start.chroma, start.hue);
        if (readableFill(candidate))
            return candidate;
    }
    return fill;
}

ThemePalette PaletteGenerator::theme(const OKLCH& base, Appearance appearance) {
    const bool light = appearance == Appearance::light;
    const double L = base.lightness;
    const double C = base.chroma;
    const double h = base.hue;
    auto pick = [light](double forLight, double forDark) { return light ? forLight : forDark; };

    // Neutrals carry a trace of the source hue, capped so vivid sources do not colour the page:
    // the background's cap of 0.014 is reached at chroma 0.2.
    const RGBAColor background = encoded(pick(0.98, 0.115), std::fmin(C * 0.07, 0.014), h);
    const RGBAColor surface = encoded(pick(0.935, 0.18), std::fmin(C * 0.11, 0.02), h);
    const RGBAColor rawText = encoded(pick(0.19, 0.95), std::fmin(C * 0.18, 0.035), h);
    const RGBAColor text = ensureContrast(rawText, background, kTextContrast);

    // Primary stays as near the source as the appearance allows. Lightness 0.65 starts at 0.58 in
    // the light theme and 0.7 in the dark one, while 0.4 is kept in the light theme. The chroma
    // floor gives even a grey source a coloured primary.
    const RGBAColor primary =
        ensureReadableFill(encoded(light ? std::fmin(L, 0.58) : std::fmax(L, 0.7), std::fmax(C, 0.1), h));
    const RGBAColor secondary =
        ensureReadableFill(encoded(pick(0.52, 0.72), std::fmax(C * 0.8, 0.08), h + 60));
    const RGBAColor accent = ensureReadableFill(encoded(pick(0.5, 0.74), std::fmax(C * 0.9, 0.09), h + 180));
    const RGBAColor onPrimary = primary.readableTextColor();

    // Status hues are fixed so their meaning does not turn with the source; only their chroma
    // follows it, held between 0.11 and 0.18.
    const double statusChroma = std::fmin(std::fmax(C, 0.11), 0.18);
    const RGBAColor success = ensureReadableFill(encoded(pick(0.48, 0.72), statusChroma, 145));
    const RGBAColor warning = ensureReadableFill(encoded(pick(0.47, 0.78), statusChroma, 80));
    const RGBAColor error = ensureReadableFill(encoded(pick(0.48, 0.72), statusChroma, 28));

    ThemePalette palette{appearance, {}};
    // LookAlikeWarnings finds the fills by these ids, so renaming one here without changing
    // fillIds drops that role from its comparison.
    palette.colors = {
        {"background", "Background", background, std::nullopt},
        {"surface", "Surface", surface, std::nullopt},
        {"text", "Text", text, contrastDetail(text.contrastRatio(background))},
        {"primary", "Primary", primary, std::nullopt},
        {"on-primary", "On primary", onPrimary, contrastDetail(onPrimary.contrastRatio(primary))},
        {"secondary", "Secondary", secondary, std::nullopt},
        {"accent", "Accent", accent, std::nullopt},
        {"success", "Success", success, std::nullopt},
        {"warning", "Warning", warning, std::nullopt},
        {"error", "Error", error, std::nullopt},
    };
    return palette;
}

GeneratedPalette PaletteGenerator::generate(const RGBAColor& source) {
    const OKLCH base(source);
    GeneratedPalette palette;
    // The source is stored exactly as given, whereas the "Base" entries are encoded again from
    // OKLCH.
    palette.source = source;
    palette.sourceName = ColorNamer::name(base);
    palette.harmonySections.reserve(harmonySpecs().size());
    for (const HarmonySpec& spec : harmonySpecs()) {
        PaletteSection section{std::string(spec.id), std::string(spec.title), std::string(spec.subtitle), {}};
        section.colors.reserve(spec.entries.size());
        for (std::size_t i = 0; i < spec.entries.size(); ++i) {
            const HarmonyEntry& entry = spec.entries[i];
            const RGBAColor color = encoded(base.lightness, base.chroma, base.hue + entry.offset);
            section.colors.push_back(NamedColor{section.id + "." + std::to_string(i), std::string(entry.name),
                                                color,
                                                entry.offset == 0 ? "Source" : signedDegrees(entry.offset)});
        }
        palette.harmonySections.push_back(std::move(section));
    }
    palette.monochromatic = monochromaticSection(base);
    palette.tonal = tonalSection(base);
    palette.lightTheme = theme(base, Appearance::light);
    palette.darkTheme = theme(base, Appearance::dark);
    return palette;
}

} // namespace huewick
