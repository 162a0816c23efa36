#pragma once

#include "palette/generatedpalette.h"

#include <string>
#include <vector>

namespace huewick {

// Adobe Swatch Exchange (.ase) version 1.0, the palette file that Adobe's programs, Affinity,
// Krita, Procreate and many design tools read. Everything is big-endian: "ASEF", version 1.0, the
// number of blocks, then blocks of a 16-bit type (0xC001 group start, 0x0001 colour, 0xC002 group
// end) and a 32-bit length of what follows. Names are UTF-16 with a terminating zero, counted in
// 16-bit units with that zero. A colour is "RGB " and three 32-bit floats 0...1, then its kind
// (2: a normal, process colour). Alpha has no place in the format.
namespace SwatchExchange {

// A group of swatches; an empty title puts its colours outside any group.
struct Group {
    std::string title;
    std::vector<NamedColor> colors;
};

// The file's bytes. Each colour is written as its hex text shows it (the bytes over 255), so a
// reader that rounds back to bytes gets the same #RRGGBB; names are the colours' names (UTF-8 in,
// malformed sequences as U+FFFD).
std::string write(const std::vector<Group>& groups);

// A palette's file: the source first, outside the groups, as "Source — <name>", then one group per
// section (the harmonies, "Monochromatic", "Tonal scale", "Light theme", "Dark theme"). Names are
// made unique over the whole file as UniqueNames makes them.
std::string write(const GeneratedPalette& palette);

} // namespace SwatchExchange
} // namespace huewick
