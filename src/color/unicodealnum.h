#pragma once

namespace huewick {

// True when the code point is a Unicode letter, mark or digit (general categories L*, M*, N*):
// the characters a colour text keeps at its ends when it is trimmed.
bool isUnicodeAlphanumeric(char32_t codePoint);

} // namespace huewick
