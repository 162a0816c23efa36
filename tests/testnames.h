#pragma once
// Names for the cases of parameterised tests, so that CTest names are readable and the same in
// every build (`ctest -R` works, runs compare). GoogleTest takes only letters, digits and '_'.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace huewick::test {

// A case described in words: "exactly 3 points (1.8, 2.4)" -> "exactly_3_points_1_8_2_4".
// Letters and digits stay; every run of anything else becomes one '_'.
inline std::string caseName(std::string_view words) {
    std::string out;
    for (const char ch : words) {
        const bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (keep)
            out += ch;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out.empty() ? "empty" : out;
}

// A case named by an input text whose every character matters: "##6E56CF" -> "hash_hash_6E56CF",
// " \u00A06e" -> "sp_U00A0_6e". Letters and digits stay, each other character becomes a token
// (sp, tab, nl, cr, hash, quote, plus, minus, paren, dot, x23 for other ASCII bytes, U00A0 for a
// code point, xFF for a byte that is not UTF-8), joined by '_'.
inline std::string inputName(std::string_view text) {
    std::string out;
    auto token = [&out](const std::string& t) {
        if (!out.empty() && out.back() != '_')
            out += '_';
        out += t;
        out += '_';
    };
    char buffer[16];
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
            case ' ':
                token("sp");
                break;
            case '\t':
                token("tab");
                break;
            case '\n':
                token("nl");
                break;
            case '\r':
                token("cr");
                break;
            case '#':
                token("hash");
                break;
            case '"':
                token("quote");
                break;
            case '+':
                token("plus");
                break;
            case '-':
                token("minus");
                break;
            case '(':
            case ')':
                token("paren");
                break;
            case '.':
                token("dot");
                break;
            default:
                std::snprintf(buffer, sizeof buffer, "x%02X", c);
                token(buffer);
            }
            ++i;
            continue;
        }
        // A UTF-8 sequence: its code point, or the byte when the sequence is not well formed.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        char32_t point = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
        bool wellFormed = length > 0 && i + length <= text.size();
        for (int k = 1; wellFormed && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            wellFormed = (next & 0xC0) == 0x80;
            point = (point << 6) | (next & 0x3F);
        }
        if (wellFormed) {
            std::snprintf(buffer, sizeof buffer, "U%04X", static_cast<unsigned>(point));
            i += length;
        } else {
            std::snprintf(buffer, sizeof buffer, "x%02X", c);
            ++i;
        }
        token(buffer);
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out.empty() ? "empty" : out;
}

// The name generator for a table whose cases have a `what` text.
struct NamedByWhat {
    template <class Info> std::string operator()(const Info& info) const { return caseName(info.param.what); }
};

} // namespace huewick::test
