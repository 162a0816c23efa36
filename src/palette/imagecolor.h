#pragma once

#include "color/rgbacolor.h"

namespace huewick {

// One dominant colour of an image (opaque) and the share of the image's visible area it
// stands for, 0...1.
struct ImageColor {
    RGBAColor color;
    double share = 0;

    friend bool operator==(const ImageColor&, const ImageColor&) = default;
};

} // namespace huewick
