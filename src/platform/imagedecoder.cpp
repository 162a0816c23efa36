#include "platform/imagedecoder.h"

#include "palette/imagedownscaler.h"
#include "persistence/fileaccess.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace huewick {

namespace {

DecodedImage failed(DecodedImage::Failure failure, QString reason = {}, int width = 0, int height = 0) {
    DecodedImage out;
    out.failure = failure;
    out.reason = std::move(reason);
    out.width = width;
    out.height = height;
    return out;
}

// Qt refuses to allocate an image above its limit (128 MB by default); a 100-megapixel image at
// four bytes a pixel needs 400 MB. The limit is the reader's own, for every reader in the process.
void raiseAllocationLimit() {
    static const bool raised = [] {
        QImageReader::setAllocationLimit(int(std::max<qint64>(
            QImageReader::allocationLimit(), ImageDecoder::kMaxPixels * 4 / (qint64{1024} * 1024) + 64)));
        return true;
    }();
    (void)raised;
}

bool isSvg(const QByteArray& format) {
    return format == "svg" || format == "svgz";
}

// The size that keeps the aspect with `side` on the longer side.
QSize fitted(const QSize& size, int side) {
    if (size.width() >= size.height())
        return {side, std::max(1, int(std::lround(double(size.height()) * side / size.width())))};
    return {std::max(1, int(std::lround(double(size.width()) * side / size.height()))), side};
}

// Whether the space's primaries and white point are sRGB's, to within what 8 bits show: a PNG's
// cHRM chunk gives them as rounded numbers, which Qt then calls custom primaries.
bool hasSRgbPrimaries(const QColorSpace& space) {
    if (space.primaries() == QColorSpace::Primaries::SRgb)
        return true;
    const QColorTransform toSRgb = space.withTransferFunction(QColorSpace::TransferFunction::SRgb)
                                       .transformationToColorSpace(QColorSpace::SRgb);
    for (const QRgb probe : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)}) {
        const QRgb mapped = toSRgb.map(probe);
        if (std::abs(qRed(mapped) - qRed(probe)) > 1 || std::abs(qGreen(mapped) - qGreen(probe)) > 1 ||
            std::abs(qBlue(mapped) - qBlue(probe)) > 1)
            return false;
    }
    return true;
}

// Little-endian numbers in a BMP header.
quint32 le32(const QByteArray& b, int at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

} // namespace

bool ImageDecoder::isTruncated(const QByteArray& format, QIODevice* device) {
    // Qt's readers of these formats give what they read of a cut file, the rest grey or black,
    // and say nothing: the end of the file tells.
    const qint64 size = device->size();
    const qint64 start = device->pos();
    auto readAt = [&](qint64 at, qint64 length) {
        device->seek(at);
        return device->read(length);
    };
    bool truncated = false;
    if (format == "jpeg" || format == "jpg") {
        // After the last start of scan must come the end-of-image marker (FF D9). Scan data never
        // holds FF DA or FF D9 (a data FF is followed by 00).
        constexpr qint64 kTail = qint64(4) << 20;
        const qint64 from = std::max<qint64>(0, size - kTail);
        const QByteArray tail = readAt(from, size - from);
        const qsizetype scan = tail.lastIndexOf(QByteArray("\xFF\xDA", 2));
        truncated = tail.indexOf(QByteArray("\xFF\xD9", 2), scan < 0 ? 0 : scan) < 0;
    } else if (format == "gif") {
        // The trailer byte 3B ends every GIF.
        const QByteArray last = readAt(size - 1, 1);
        truncated = last.size() != 1 || last[0] != '\x3B';
    } else if (format == "bmp") {
        // An uncompressed BMP (BI_RGB, BI_BITFIELDS) holds every row from its data offset on.
        const QByteArray header = readAt(0, 34);
        if (header.size() == 34) {
            const quint32 offset = le32(header, 10), headerSize = le32(header, 14);
            if (headerSize >= 40) {
                const qint64 width = qint32(le32(header, 18)), height = qint32(le32(header, 22));
                const quint32 bits = quint8(header[28]) | quint8(header[29]) << 8,
                              compression = le32(header, 30);
                if (compression == 0 || compression == 3) {
                    const qint64 stride = (std::abs(width) * bits + 31) / 32 * 4;
                    truncated = size < qint64(offset) + stride * std::abs(height);
                }
            }
        }
    }
    device->seek(start);
    return truncated;
}

QByteArray ImageDecoder::withoutOutsideReferences(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    auto outside = [](const QXmlStreamAttributes& attributes) {
        for (const QXmlStreamAttribute& a : attributes) {
            if (a.name() != u"href")
                continue;
            const QString value = a.value().trimmed().toString();
            if (!value.startsWith(u'#') && !value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::StartElement:
            if (outside(reader.attributes())) {
                reader.skipCurrentElement();
                break;
            }
            writer.writeCurrentToken(reader);
            break;
        default:
            writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError())
        return {};
    return out;
}

DecodedImage ImageDecoder::decodeFile(const QString& path, int maxSide) const {
    const FileAccess::Opened opened = FileAccess::openRegular(path, O_RDONLY, FileAccess::Links::follow);
    if (!opened.ok())
        return failed(DecodedImage::Failure::notAnImage, opened.notRegular
                                                             ? FileAccess::notRegularMessage(path)
                                                             : FileAccess::systemMessage(opened.error));
    struct stat info {};
    if (::fstat(opened.fd, &info) != 0 || info.st_size > kMaxFileBytes) {
        ::close(opened.fd);
        return failed(DecodedImage::Failure::notAnImage,
                      QStringLiteral("larger than ") + FileAccess::sizeText(kMaxFileBytes));
    }
    // The descriptor was opened without blocking (a FIFO in the file's place would have
    // waited); reads of a regular file never block, so the flag stays.
    QFile file;
    if (!file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(opened.fd);
        return failed(DecodedImage::Failure::notAnImage, file.errorString());
    }
    return decode(&file, maxSide);
}

DecodedImage ImageDecoder::decodeBytes(const QByteArray& bytes, int maxSide) const {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decode(&buffer, maxSide);
}

DecodedImage ImageDecoder::decode(QIODevice* device, int maxSide) {
    raiseAllocationLimit();
    const QByteArray format = QImageReader::imageFormat(device);
    if (format.isEmpty())
        return failed(DecodedImage::Failure::notAnImage,
                      QStringLiteral("not in an image format that can be read"));

    if (isTruncated(format, device))
        return failed(DecodedImage::Failure::notAnImage, QStringLiteral("the file is cut short"));

    QBuffer svgCopy;
    QImageReader reader;
    if (isSvg(format)) {
        if (format != "svg") // compressed: its references cannot be checked
            return failed(DecodedImage::Failure::notAnImage, QStringLiteral("compressed SVG is not read"));
        const QByteArray text = device->read(kMaxSvgBytes + 1);
        if (text.size() > kMaxSvgBytes)
            return failed(DecodedImage::Failure::notAnImage,
                          QStringLiteral("SVG larger than ") + FileAccess::sizeText(kMaxSvgBytes));
        svgCopy.setData(withoutOutsideReferences(text));
        if (svgCopy.data().isEmpty())
            return failed(DecodedImage::Failure::notAnImage, QStringLiteral("not well-formed SVG"));
        svgCopy.open(QIODevice::ReadOnly);
        reader.setDevice(&svgCopy);
        reader.setFormat("svg");
    } else {
        reader.setDevice(device);
        reader.setFormat(format);
    }

    const QSize size = reader.size();
    if (!reader.canRead())
        return failed(DecodedImage::Failure::notAnImage, reader.errorString());
    if (size.isValid()) {
        if (size.isEmpty())
            return failed(DecodedImage::Failure::noPixels, {}, size.width(), size.height());
        if (qint64(size.width()) * size.height() > kMaxPixels)
            return failed(DecodedImage::Failure::tooLarge, {}, size.width(), size.height());
    }
    if (isSvg(format)) {
        // Without a size of its own (no width, height or viewBox) an SVG is drawn square.
        reader.setScaledSize(fitted(size.isValid() ? size : QSize(1, 1), kSvgSide));
    } else if (size.isValid() && (format == "jpeg" || format == "jpg" || format == "webp") &&
               std::max(size.width(), size.height()) > 4 * maxSide) {
        // JPEG and WebP decode straight at a reduced size (libjpeg in steps of an eighth), which
        // costs a fraction of the whole; the area average does the rest. Other readers that
        // offer a scaled size decode the whole image and then scale it (in gamma space, and a
        // palette PNG of one bit comes out grey), so they are read whole.
        reader.setScaledSize(fitted(size, 4 * maxSide));
    }

    QImage image = reader.read();
    if (image.isNull())
        return failed(DecodedImage::Failure::notAnImage, reader.errorString(), size.width(), size.height());
    // An image in other primaries (Display P3, Adobe RGB) is brought to sRGB. Only the primaries
    // decide: PNG writers commonly tag sRGB pixels with a plain 2.2 gamma, which every viewer
    // shows as sRGB, and converting that curve would move every colour a little.
    if (const QColorSpace space = image.colorSpace(); space.isValid() && !hasSRgbPrimaries(space))
        image.convertToColorSpace(QColorSpace::SRgb);
    image.convertTo(QImage::Format_RGBA8888);

    DecodedImage out;
    out.width = size.isValid() ? size.width() : image.width();
    out.height = size.isValid() ? size.height() : image.height();
    const ImageView view{image.width(), image.height(), std::ptrdiff_t(image.bytesPerLine()),
                         image.constBits()};
    out.reduced = ImageDownscaler::downscale(view, maxSide);
    return out;
}

} // namespace huewick
