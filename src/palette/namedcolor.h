#pragma once

#include "color/rgbacolor.h"

#include <optional>
#include <string>

namespace huewick {

// One colour with its label; identified by `id` within its list.
struct NamedColor {
    std::string id;
    std::string name;
    RGBAColor color;
    std::optional<std::string> detail;

    friend bool operator==(const NamedColor&, const NamedColor&) = default;
};

} // namespace huewick

template <> struct std::hash<huewick::NamedColor> {
    std::size_t operator()(const huewick::NamedColor& c) const noexcept {
        std::size_t h = huewick::hashCombine(0, std::string_view(c.id));
        h = huewick::hashCombine(h, std::string_view(c.name));
        h = huewick::hashCombine(h, std::hash<huewick::RGBAColor>{}(c.color));
        h = huewick::hashCombine(h, static_cast<std::size_t>(c.detail.has_value()));
        if (c.detail)
            h = huewick::hashCombine(h, std::string_view(*c.detail));
        return h;
    }
};
