#pragma once

// 1,000 saved palettes as Save + Install writes them (the generator's colours for 1,000 varied
// sources), about 12.5 MB as a saved file; for the benchmarks that read, write and hold such a list.
#include "palette/palettegenerator.h"
#include "persistence/jsoncodec.h"

#include <cstdint>
#include <vector>

namespace huewick::bench {

inline std::vector<SavedPalette> generatedPalettes() {
    std::vector<SavedPalette> list;
    for (int i = 0; i < 1000; ++i) {
        const RGBAColor source((i * 37 % 256) / 255.0, (i * 91 % 256) / 255.0, (i * 53 % 256) / 255.0);
        const GeneratedPalette p = PaletteGenerator::generate(source);
        Uuid id;
        id.bytes[14] = static_cast<std::uint8_t>(i >> 8);
        id.bytes[15] = static_cast<std::uint8_t>(i);
        list.push_back(
            {id, p.sourceName, *JsonCodec::parseDate("2025-01-15T09:30:00Z"), source, p.exportColors()});
    }
    return list;
}

} // namespace huewick::bench
