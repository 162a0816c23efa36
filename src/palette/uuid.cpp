/*
 * Converts between sixteen bytes and text, two hex digits to a byte, high digit first. toString()
 * places hyphens by byte index and fromString() by character index, so the two sets of positions
 * must agree: byte 4 starts after character 8.
 */
#include "palette/uuid.h"

#include "color/hexdigit.h"

namespace huewick {
namespace {

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

} // namespace

std::string Uuid::toString() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    // With four hyphens, 36 characters leave exactly 32 digits, so `byte` cannot pass the array's
    // end.
    if (text.size() != 36)
        return std::nullopt;
    Uuid u;
    std::size_t byte = 0;
    // -1 means no digit is waiting; "A7" stores 10 << 4 | 7 = 0xA7.
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            continue;
        }
        const int v = hexDigitValue(static_cast<unsigned char>(text[i]));
        if (v < 0)
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            u.bytes[byte++] = static_cast<std::uint8_t>(high << 4 | v);
            high = -1;
        }
    }
    return u;
}

} // namespace huewick
