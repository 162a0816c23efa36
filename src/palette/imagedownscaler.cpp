#include "palette/imagedownscaler.h"

#include "color/rgbacolor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace huewick {

namespace {

// The linear-light value of each 8-bit sRGB channel value.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = srgbToLinear(i / 255.0);
        return t;
    }();
    return table;
}

// Which source cells (columns or rows) one target cell covers, and by how much of each.
struct Span {
    int first = 0;
    std::vector<double> weights; // of cells first, first + 1, …
};

// The spans of `target` cells over `source` cells, each weight the covered fraction of a
// source cell, so every span's weights add up to source / target.
std::vector<Span> spans(int source, int target) {
    std::vector<Span> out(static_cast<std::size_t>(target));
    const double step = double(source) / target;
    for (int t = 0; t < target; ++t) {
        // Whole numbers where the ratio is one, so an image of its own size passes unchanged.
        const double start = source == target ? t : t * step;
        const double end = source == target ? t + 1 : std::min(double(source), (t + 1) * step);
        Span& span = out[std::size_t(t)];
        span.first = int(std::floor(start));
        for (int s = span.first; s < source && s < end; ++s) {
            const double covered = std::min(end, s + 1.0) - std::max(start, double(s));
            if (covered > 0)
                span.weights.push_back(covered);
            else if (span.weights.empty())
                ++span.first;
        }
    }
    return out;
}

} // namespace

ImageDownscaler::Size ImageDownscaler::targetSize(int width, int height, int maxSide) {
    if (width <= 0 || height <= 0 || maxSide <= 0)
        return {0, 0};
    if (width <= maxSide && height <= maxSide)
        return {width, height};
    if (width >= height)
        return {maxSide, std::max(1, int(std::lround(double(height) * maxSide / width)))};
    return {std::max(1, int(std::lround(double(width) * maxSide / height))), maxSide};
}

LinearImage ImageDownscaler::downscale(const ImageView& image, int maxSide) {
    LinearImage out;
    if (image.isEmpty())
        return out;
    const Size size = targetSize(image.width, image.height, maxSide);
    if (size.width == 0)
        return out;
    out.width = size.width;
    out.height = size.height;
    const std::vector<Span> columns = spans(image.width, size.width);
    const std::vector<Span> rows = spans(image.height, size.height);
    const auto& linear = linearTable();

    // Sums per target pixel (red, green, blue premultiplied, alpha), a target row at a time.
    const auto width = std::size_t(size.width);
    std::vector<double> sums(width * 4);
    const double area = double(image.width) / size.width * (double(image.height) / size.height);
    out.pixels.resize(width * std::size_t(size.height));

    for (int ty = 0; ty < size.height; ++ty) {
        std::fill(sums.begin(), sums.end(), 0.0);
        const Span& rowSpan = rows[std::size_t(ty)];
        for (std::size_t k = 0; k < rowSpan.weights.size(); ++k) {
            const std::uint8_t* line = image.pixels + std::ptrdiff_t(rowSpan.first + int(k)) * image.stride;
            const double rowWeight = rowSpan.weights[k];
            for (std::size_t tx = 0; tx < width; ++tx) {
                const Span& columnSpan = columns[tx];
                double r = 0, g = 0, b = 0, a = 0;
                const std::uint8_t* p = line + std::ptrdiff_t(columnSpan.first) * 4;
                for (const double w : columnSpan.weights) {
                    const std::uint8_t alpha = p[3];
                    if (alpha != 0) {
                        const double weighted = w * (alpha / 255.0);
                        r += weighted * linear[p[0]];
                        g += weighted * linear[p[1]];
                        b += weighted * linear[p[2]];
                        a += weighted;
                    }
                    p += 4;
                }
                double* s = &sums[tx * 4];
                s[0] += rowWeight * r;
                s[1] += rowWeight * g;
                s[2] += rowWeight * b;
                s[3] += rowWeight * a;
            }
        }
        LinearImage::Pixel* target = &out.pixels[std::size_t(ty) * width];
        for (std::size_t tx = 0; tx < width; ++tx) {
            const double* s = &sums[tx * 4];
            target[tx] = {float(s[0] / area), float(s[1] / area), float(s[2] / area), float(s[3] / area)};
        }
    }
    return out;
}

} // namespace huewick
