#pragma once

#include <cstddef>
#include <cstdint>

namespace huewick {

// A view of decoded image pixels owned by someone else: `height` rows of `width` pixels, each
// four bytes R, G, B, A (sRGB, not premultiplied by alpha), rows `stride` bytes apart.
struct ImageView {
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0;
    const std::uint8_t* pixels = nullptr;

    bool isEmpty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};

} // namespace huewick
