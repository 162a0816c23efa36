#pragma once

#include "palette/imageview.h"
#include "palette/linearimage.h"

namespace huewick {

// Makes the small linear-light copy of an image that the colour extraction reads.
class ImageDownscaler {
  public:
    // The size of the copy: the image's own when both sides are at most `maxSide`, else scaled
    // so the longer side is `maxSide` (the shorter rounded, at least 1), keeping the aspect.
    struct Size {
        int width = 0;
        int height = 0;
    };
    static Size targetSize(int width, int height, int maxSide);

    // The image in linear light with premultiplied alpha at targetSize: each pixel the area
    // average of the source pixels it covers (fractions of a pixel counted by their area), so
    // an edge between two colours becomes their blend in light, and a transparent pixel adds
    // nothing to its neighbours' colour. An empty view gives an empty image.
    static LinearImage downscale(const ImageView& image, int maxSide);
};

} // namespace huewick
