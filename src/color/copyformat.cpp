/*
 * Picks the CssFormat writer for a requested copy form, and turns a form's name into the enum
 * value that selects it.
 */
#include "color/copyformat.h"

#include "color/cssformat.h"

namespace huewick {

std::string copyText(const RGBAColor& color, CopyFormat format) {
    switch (format) {
    case CopyFormat::rgb:
        return CssFormat::rgb(color);
    case CopyFormat::hsl:
        return CssFormat::hsl(color);
    case CopyFormat::oklch:
        return CssFormat::oklch(color);
    case CopyFormat::hex:
        // Leaves the switch for the hex return below, which also serves a value outside the
        // enumerators.
        break;
    }
    return CssFormat::hex(color);
}

std::optional<CopyFormat> copyFormatFromName(std::string_view name) {
    // Matching is exact and case-sensitive, so "HEX" gives nullopt.
    if (name == "hex")
        return CopyFormat::hex;
    if (name == "rgb")
        return CopyFormat::rgb;
    if (name == "hsl")
        return CopyFormat::hsl;
    if (name == "oklch")
        return CopyFormat::oklch;
    return std::nullopt;
}

} // namespace huewick
