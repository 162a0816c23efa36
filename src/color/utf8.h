#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace huewick {

// Decodes UTF-8 into code points; a malformed sequence (an overlong form, an encoded surrogate,
// a stray continuation byte, a cut-off sequence) becomes U+FFFD, one per bad byte.
std::vector<char32_t> decodeUtf8(std::string_view text);

// Appends the UTF-8 form of one code point (a scalar value: not a surrogate, at most U+10FFFF).
void appendUtf8(std::string& out, char32_t cp);

} // namespace huewick
