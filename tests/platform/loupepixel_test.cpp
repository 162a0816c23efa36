#include "platform/loupepixel.h"

#include <gtest/gtest.h>

#include <optional>

using huewick::loupeDevicePixel;
using huewick::loupeLogicalPoint;

namespace {

// A 12x8 image whose pixel (x, y) has the colour (10 x, 20 y, 7): every pixel tells where it is.
QImage positionImage() {
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(10 * x, 20 * y, 7));
    return image;
}

struct PixelCase {
    qreal dpr;
    QPointF logical;
    QPoint device;
};

class LoupePixel : public ::testing::TestWithParam<PixelCase> {};

TEST_P(LoupePixel, PicksTheDevicePixelUnderTheLogicalPoint) {
    const PixelCase& c = GetParam();
    const QImage image = positionImage();
    const std::optional<QPoint> pixel = loupeDevicePixel(c.logical, image, c.dpr);
    ASSERT_TRUE(pixel);
    EXPECT_EQ(*pixel, c.device) << "dpr " << c.dpr << " at " << c.logical.x() << "," << c.logical.y();
    EXPECT_EQ(image.pixelColor(*pixel), QColor(10 * c.device.x(), 20 * c.device.y(), 7));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoupePixel,
    ::testing::Values(PixelCase{1, {0, 0}, {0, 0}}, PixelCase{1, {3, 2}, {3, 2}},
                      PixelCase{1, {3.99, 2.5}, {3, 2}}, PixelCase{1.5, {2, 1}, {3, 1}},
                      PixelCase{1.5, {2.4, 1.4}, {3, 2}}, PixelCase{1.5, {2.7, 0.6}, {4, 0}},
                      PixelCase{1.5, {1 / 1.5, 0}, {1, 0}}, PixelCase{2, {3, 2}, {6, 4}},
                      PixelCase{2, {3.5, 2.5}, {7, 5}}, PixelCase{2, {3.49, 0}, {6, 0}},
                      // Off the image (the pointer on a screen edge, rounding): the nearest edge pixel.
                      PixelCase{1, {-1, -0.5}, {0, 0}}, PixelCase{1, {12, 8}, {11, 7}},
                      PixelCase{1.5, {8, 5.34}, {11, 7}}, PixelCase{2, {6, 4}, {11, 7}}));

TEST(LoupePixel, EveryDevicePixelIsReachableAndComesBack) {
    const QImage image = positionImage();
    for (qreal dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const std::optional<QPoint> back =
                    loupeDevicePixel(loupeLogicalPoint({x, y}, dpr), image, dpr);
                ASSERT_TRUE(back);
                EXPECT_EQ(*back, QPoint(x, y)) << "dpr " << dpr;
            }
        }
    }
}

TEST(LoupePixel, NothingToPickWithoutAnImageOrARatio) {
    EXPECT_FALSE(loupeDevicePixel({1, 1}, QImage(), 1));
    EXPECT_FALSE(loupeDevicePixel({1, 1}, positionImage(), 0));
}

} // namespace
