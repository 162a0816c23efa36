#pragma once

#include "palette/generatedpalette.h"
#include "palette/result.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace huewick {

// The ways `huewick-cli palette` prints a palette.
enum class PaletteFormat { text, json, css, gpl, tokens, tailwind, ase };

std::optional<PaletteFormat> paletteFormatFromName(std::string_view name);

namespace PaletteFormats {

// A terminal listing: source name and hex, then each section with one aligned line per colour.
// With `colorBlocks`, each line starts with a small block of its colour (24-bit ANSI).
std::string text(const GeneratedPalette& palette, bool colorBlocks);

// Colours in the formats below are "#RRGGBB", or "#RRGGBBAA" for an alpha below 1 (a source
// read from an eight-digit hex keeps its alpha).

// CSS custom properties: the source, harmonies, monochromatic and tonal steps and the light roles
// in :root, the dark roles in a prefers-color-scheme: dark block.
std::string css(const GeneratedPalette& palette);

// A GIMP palette of the exported colours.
std::string gpl(const GeneratedPalette& palette);

// Design tokens (the Design Tokens Community Group form): a group per section, each token
// {"$type": "color", "$value": "#RRGGBB"}, the source as the token "source", the themes as the
// groups "light" and "dark".
std::string tokens(const GeneratedPalette& palette);

// A `colors` object for a Tailwind config, as an object literal (JSON-compatible, so it is also
// valid JavaScript): the source as "source", the tonal scale as 50...950 under the source name in
// kebab case, the light roles by their ids and the dark roles under "dark".
std::string tailwind(const GeneratedPalette& palette);

// The palette in one of the formats (ase: the Adobe Swatch Exchange bytes, binary); json fails only
// for a non-finite channel, and says why.
[[nodiscard]] Result<std::string> render(const GeneratedPalette& palette, PaletteFormat format,
                                         bool colorBlocks);

// A palette as a file of that format: as `render` without colour blocks, except that Tailwind's
// object becomes a CommonJS module ("module.exports = {…};") that a Tailwind config can require.
[[nodiscard]] Result<std::string> file(const GeneratedPalette& palette, PaletteFormat format);

// Writes `file` of the palette to the path as FileAccess::writeExport does: a file atomically
// (nothing partial is ever there, and a link at the path is replaced, not written through), a
// FIFO or a character device in place, never replaced. The error says why
// ("Could not write /x/Violet.ase: Permission denied").
[[nodiscard]] Result<void, QString> writeFile(const QString& path, const GeneratedPalette& palette,
                                              PaletteFormat format);

// The file formats a palette is exported in, in the order a file dialog offers them.
struct ExportFormat {
    PaletteFormat format;
    const char* label;     // "GIMP palette"
    const char* extension; // ".gpl"
};
const std::vector<ExportFormat>& exportFormats();

} // namespace PaletteFormats
} // namespace huewick
