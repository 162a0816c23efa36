#pragma once

#include "color/rgbacolor.h"

#include <optional>
#include <string>
#include <string_view>

namespace huewick {

// One colour with its label; identified by `id` within its list.
struct NamedColor {
    std::string id;
    std::string name;
    RGBAColor color;
    std::optional<std::string> detail;

    friend bool operator==(const NamedColor&, const NamedColor&) = default;
};

// The hash of a NamedColor from its parts (what a saved list's entries hash alike).
inline std::size_t hashNamedColor(std::string_view id, std::string_view name, const RGBAColor& color,
                                  std::optional<std::string_view> detail) {
    std::size_t h = hashCombine(0, id);
    h = hashCombine(h, name);
    h = hashCombine(h, std::hash<RGBAColor>{}(color));
    h = hashCombine(h, static_cast<std::size_t>(detail.has_value()));
    if (detail)
        h = hashCombine(h, *detail);
    return h;
}

} // namespace huewick

template <> struct std::hash<huewick::NamedColor> {
    std::size_t operator()(const huewick::NamedColor& c) const noexcept {
        return huewick::hashNamedColor(c.id, c.name, c.color,
                                       c.detail ? std::optional<std::string_view>(*c.detail) : std::nullopt);
    }
};
