#pragma once

#include "palette/linearimage.h"

#include <QByteArray>
#include <QString>

namespace huewick {

// What decoding an image gave: its reduced linear-light copy for the colour extraction, or why
// there is none.
struct DecodedImage {
    enum class Failure {
        none,
        notAnImage, // unreadable, empty, truncated, or no format we read
        tooLarge,   // more pixels than the decoder takes; width and height say how many
        noPixels,   // an image of no width or height
    };
    Failure failure = Failure::none;
    int width = 0; // of the image as stored
    int height = 0;
    LinearImage reduced; // at most `maxSide` on its longer side
    QString reason;      // the reader's words for a failure, when it has any
};

// Decodes image files and image bytes for the colour extraction. Called off the main thread, so
// an implementation keeps no state that two calls share.
class ImageDecoding {
  public:
    virtual ~ImageDecoding() = default;
    // The image in the regular file at `path`, reduced to at most `maxSide` on its longer side.
    virtual DecodedImage decodeFile(const QString& path, int maxSide) const = 0;
    // The same for an image's bytes (what the clipboard holds).
    virtual DecodedImage decodeBytes(const QByteArray& bytes, int maxSide) const = 0;
};

} // namespace huewick
