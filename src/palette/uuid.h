#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace huewick {

// A 128-bit UUID value. Random ones are made above the core (the core has no randomness).
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // Canonical form, upper-case: 8-4-4-4-12 hex digits, 36 characters.
    std::string toString() const;

    // Parses the canonical 36-character form, either letter case; nullopt otherwise.
    static std::optional<Uuid> fromString(std::string_view text);

    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::Uuid> {
    std::size_t operator()(const huewick::Uuid& u) const noexcept {
        std::size_t h = 0;
        for (auto b : u.bytes)
            h = h * 131 + b;
        return h;
    }
};
