#pragma once

#include "palette/imagecolor.h"
#include "palette/imageview.h"
#include "palette/linearimage.h"

#include <vector>

namespace huewick {

// The dominant colours of an image: k-means in OKLab over its visible pixels, each weighted by
// its alpha, started by k-means++ from a fixed seed, so the same image always gives the same
// colours.
class DominantColors {
  public:
    static constexpr int kDefaultCount = 8;
    static constexpr int kMaxCount = 16;
    // The side the image is reduced to before the colours are sought.
    static constexpr int kSampleSide = 256;
    // Colours closer than this in OKLab become one.
    static constexpr double kMergeDistance = 0.03;
    // Colours covering less than this share of the visible image are left out (the blends a
    // reduction makes at edges); their pixels count for the nearest colour that stays.
    static constexpr double kMinimumShare = 0.01;

    // At most `count` (clamped to 1...kMaxCount) colours of the image, largest share first;
    // fewer when the image has fewer. Fully transparent pixels are ignored; none when nothing
    // of the image is visible.
    [[nodiscard]] static std::vector<ImageColor> extract(const LinearImage& image, int count);

    // extract of the image's reduced copy (ImageDownscaler at kSampleSide).
    [[nodiscard]] static std::vector<ImageColor> fromImage(const ImageView& image, int count);
};

} // namespace huewick
