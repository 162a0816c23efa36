#pragma once

#include <vector>

namespace huewick {

// A small image in linear light with premultiplied alpha, what the colour extraction reads:
// per pixel red, green and blue already multiplied by alpha (0...1), and alpha (0...1).
struct LinearImage {
    struct Pixel {
        float red = 0, green = 0, blue = 0, alpha = 0;
    };
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // row by row, width * height
};

} // namespace huewick
