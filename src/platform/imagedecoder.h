#pragma once

#include "model/imagedecoding.h"

class QIODevice;

namespace huewick {

// Decodes images with Qt's image plugins (PNG, JPEG, WebP, GIF, BMP, TIFF, SVG and whatever else
// is installed) into the reduced copy the colour extraction reads. The size is read from the
// header first: more than kMaxPixels is refused before anything is decoded. Formats that can
// decode at a reduced size (JPEG, WebP) do; an SVG is drawn at kSvgSide on its longer side, from
// a copy without its references to other files, so it reads nothing else. Needs no display.
class ImageDecoder : public ImageDecoding {
  public:
    static constexpr qint64 kMaxPixels = 100'000'000;
    // Files larger than this are not read (a 100-megapixel BMP is 400 MB).
    static constexpr qint64 kMaxFileBytes = qint64(1) << 30;
    // SVG text larger than this is not read.
    static constexpr qint64 kMaxSvgBytes = qint64(32) << 20;
    static constexpr int kSvgSide = 512;

    DecodedImage decodeFile(const QString& path, int maxSide) const override;
    DecodedImage decodeBytes(const QByteArray& bytes, int maxSide) const override;

    // The SVG without the elements that refer to anything outside it (an href that is neither
    // "#id" nor a data: URL), without its document type and processing instructions; empty when
    // it is not well-formed XML.
    static QByteArray withoutOutsideReferences(const QByteArray& svg);

    // Whether a JPEG, GIF or BMP file ends before its image does (they decode to a partial image
    // without an error). Reads the device's end and puts its position back.
    static bool isTruncated(const QByteArray& format, QIODevice* device);

  private:
    static DecodedImage decode(QIODevice* device, int maxSide);
};

} // namespace huewick
