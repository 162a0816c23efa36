#pragma once

#include "palette/generatedpalette.h"
#include "palette/result.h"
#include "palette/savedpalette.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace huewick {

// The JSON forms of the palette records, written byte for byte as the saved-palette file has them:
// pretty-printed with two-space indents, "key" : value, keys in ascending order, numbers in the
// shortest form that reads back to the same double (a whole number without ".0"), non-ASCII as
// UTF-8, "/" escaped as "\/", UUIDs upper-case, dates ISO 8601 UTC to the whole second.
namespace JsonCodec {

// The bytes of a JSON form, or what failed and where.
using Encoded = Result<std::string>;
// The saved palettes read from a file, or what could not be read and where.
using Decoded = Result<std::vector<SavedPalette>>;

// The saved-palette list as the file holds it. Fails when a channel is not a finite number or a
// date falls outside the years 0000 to 9999 (in UTC), which the reader would refuse.
Encoded encodeSavedPalettes(const std::vector<SavedPalette>& palettes);

// A generated palette in the same form (no file holds it; the CLI prints it).
Encoded encodeGeneratedPalette(const GeneratedPalette& palette);

// Reads a whole file. Strict: one malformed element, missing key, wrong type, bad UUID or bad
// date makes the whole list unreadable, and the error says what and where.
Decoded decodeSavedPalettes(std::string_view bytes);

// A plain list of colours (the recent colours' file): an array of {alpha, blue, green, red}.
Encoded encodeColors(const std::vector<RGBAColor>& colors);
Result<std::vector<RGBAColor>> decodeColors(std::string_view bytes);

// A JSON string literal of the text, escaped as the writer escapes it.
std::string quote(std::string_view text);

// A double in the writer's shortest form ("1", "0.43137254901960786", "1e-06").
std::string formatNumber(double value);

// "2025-01-15T09:30:00Z"; the fraction of a second is dropped.
std::string formatDate(Timestamp time);

// Reads "YYYY-MM-DDTHH:MM:SSZ", also with a fraction of a second or a numeric offset. A moment
// whose UTC date falls outside the years 0000 to 9999 is refused: no four-digit year writes it.
std::optional<Timestamp> parseDate(std::string_view text);

} // namespace JsonCodec
} // namespace huewick
