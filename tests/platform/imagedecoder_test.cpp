// ImageDecoder on real files: every format Qt's plugins read, the size limit decided from the
// header, and SVGs that refer to other files.
#include "palette/dominantcolors.h"
#include "platform/imagedecoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace huewick;

namespace {

std::vector<ImageColor> colorsOf(const DecodedImage& decoded) {
    return DominantColors::extract(decoded.reduced, 8);
}

// 300 × 200: the left 180 columns coral, the rest blue (60 % and 40 %).
QImage twoColors() {
    QImage image(300, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 180, 200, QColor("#D0312D"));
    painter.fillRect(180, 0, 120, 200, QColor("#1F4E9C"));
    return image;
}

TEST(ImageDecoder, ReadsEveryFormatItsPluginsOffer) {
    QTemporaryDir folder;
    const ImageDecoder decoder;
    // Lossy formats give colours near the two; lossless ones exactly them.
    for (const char* format : {"png", "bmp", "tiff", "webp", "jpg"}) {
        const QString path = folder.filePath(QStringLiteral("two.") + format);
        ASSERT_TRUE(twoColors().save(path, format, 95)) << format;
        const DecodedImage decoded = decoder.decodeFile(path, 256);
        ASSERT_EQ(decoded.failure, DecodedImage::Failure::none)
            << format << " " << decoded.reason.toStdString();
        EXPECT_EQ(decoded.width, 300);
        EXPECT_EQ(decoded.height, 200);
        EXPECT_EQ(decoded.reduced.width, 256);
        const auto colors = colorsOf(decoded);
        ASSERT_EQ(colors.size(), 2u) << format;
        EXPECT_NEAR(colors[0].share, 0.6, 0.01) << format;
        const bool lossy = std::string(format) == "jpg" || std::string(format) == "webp";
        if (!lossy) {
            EXPECT_EQ(colors[0].color.hex(), "#D0312D") << format;
            EXPECT_EQ(colors[1].color.hex(), "#1F4E9C") << format;
        }
    }
    // The same bytes from memory (the clipboard's way) give the same colours.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    twoColors().save(&buffer, "png");
    const auto fromBytes = colorsOf(decoder.decodeBytes(png, 256));
    ASSERT_EQ(fromBytes.size(), 2u);
    EXPECT_EQ(fromBytes[0].color.hex(), "#D0312D");
}

// A PNG of one bit per pixel, all one palette colour: a small file for a big image. With
// `rows` below the height, the data stops after that many rows.
QByteArray flatPng(int width, int height, int rows) {
    auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = QByteArray(type, 4) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
            crc.data());
        return out + body + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 3; // palette
    const QByteArray row = QByteArray(1 + (width + 7) / 8, '\0');
    QByteArray data;
    data.reserve(row.size() * rows);
    for (int y = 0; y < rows; ++y)
        data += row;
    const QByteArray deflated = qCompress(data, 9).mid(4); // a zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("PLTE", QByteArray("\x6E\x56\xCF", 3)) + chunk("IDAT", deflated) + chunk("IEND", {});
}

TEST(ImageDecoder, TakesAHundredMegapixelsAndRefusesMoreFromTheHeader) {
    QTemporaryDir folder;
    const ImageDecoder decoder;
    struct {
        int width, height;
        DecodedImage::Failure failure;
    } cases[] = {{10000, 10000, DecodedImage::Failure::none},
                 {12500, 8000, DecodedImage::Failure::none},
                 {10001, 10000, DecodedImage::Failure::tooLarge},
                 {16384, 6104, DecodedImage::Failure::tooLarge}};
    for (const auto& c : cases) {
        // Past the limit the rows are left out: only the header says how large the image is,
        // and that is all that is read.
        const bool fits = c.failure == DecodedImage::Failure::none;
        const QByteArray png = flatPng(c.width, c.height, fits ? c.height : 1);
        const QString path = folder.filePath(QStringLiteral("big.png"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(png);
        file.close();
        const DecodedImage decoded = decoder.decodeFile(path, 256);
        EXPECT_EQ(decoded.failure, c.failure)
            << c.width << "x" << c.height << " " << decoded.reason.toStdString();
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        if (c.failure == DecodedImage::Failure::none) {
            const auto colors = colorsOf(decoded);
            ASSERT_EQ(colors.size(), 1u);
            EXPECT_EQ(colors[0].color.hex(), "#6E56CF");
        }
    }
}

TEST(ImageDecoder, SvgReferencesToOtherFilesAreLeftOut) {
    const QByteArray svg = R"(<?xml version="1.0"?>
<!DOCTYPE svg [<!ENTITY e SYSTEM "file:///etc/hostname">]>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10">
  <defs><rect id="r" width="10" height="10" fill="#6E56CF"/></defs>
  <use xlink:href="#r"/>
  <image href="data:image/png;base64,AAAA" width="1" height="1"/>
  <image xlink:href="/tmp/other.png" width="10" height="10"><title>gone</title></image>
  <use href="  https://example.com/x.svg#a"/>
</svg>)";
    const QString kept = QString::fromUtf8(ImageDecoder::withoutOutsideReferences(svg));
    EXPECT_TRUE(kept.contains(QStringLiteral("#r")));
    EXPECT_TRUE(kept.contains(QStringLiteral("data:image/png")));
    EXPECT_FALSE(kept.contains(QStringLiteral("other.png")));
    EXPECT_FALSE(kept.contains(QStringLiteral("gone")));
    EXPECT_FALSE(kept.contains(QStringLiteral("example.com")));
    EXPECT_FALSE(kept.contains(QStringLiteral("ENTITY")));
    EXPECT_TRUE(ImageDecoder::withoutOutsideReferences("<svg><rect></svg>").isEmpty());

    // Drawn at 512 on its longer side, whatever size it gives itself.
    const DecodedImage decoded = ImageDecoder().decodeBytes(svg, 256);
    ASSERT_EQ(decoded.failure, DecodedImage::Failure::none) << decoded.reason.toStdString();
    EXPECT_EQ(decoded.reduced.width, 256);
    const auto colors = colorsOf(decoded);
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0].color.hex(), "#6E56CF");
}

TEST(ImageDecoder, CutBitmapsAreNotImages) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    twoColors().save(&buffer, "bmp");
    const ImageDecoder decoder;
    EXPECT_EQ(decoder.decodeBytes(bmp, 256).failure, DecodedImage::Failure::none);
    EXPECT_EQ(decoder.decodeBytes(bmp.left(bmp.size() - 1), 256).failure, DecodedImage::Failure::notAnImage);
    EXPECT_EQ(decoder.decodeBytes(bmp.left(200), 256).failure, DecodedImage::Failure::notAnImage);
}

} // namespace

int main(int argc, char** argv) {
    // No display is needed, and none is used: test discovery runs without the test's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
