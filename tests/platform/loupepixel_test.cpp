#include "platform/loupeoverlay.h"
#include "platform/loupepixel.h"
#include "testnames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

using huewick::loupeDevicePixel;
using huewick::loupeLogicalPoint;

namespace {

// A 12x8 image whose pixel (x, y) has the colour (10 x, 20 y, 7): every pixel tells where it is.
QImage positionImage() {
    // 12 by 8 keeps the channels in range: the last pixel is (110, 140, 7). Past 26 columns or 13
    // rows a channel would exceed 255 and QColor would be invalid.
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

// The product of point and ratio is rounded down, then clamped: at 1.5, (2.4, 1.4) gives (3.6,
// 2.1) and so pixel (3, 2), while (8, 5.34) gives (12, 8.01) and ends at (11, 7).
INSTANTIATE_TEST_SUITE_P(
    Table, LoupePixel,
    ::testing::Values(PixelCase{1, {0, 0}, {0, 0}}, PixelCase{1, {3, 2}, {3, 2}},
                      PixelCase{1, {3.99, 2.5}, {3, 2}}, PixelCase{1.5, {2, 1}, {3, 1}},
                      PixelCase{1.5, {2.4, 1.4}, {3, 2}}, PixelCase{1.5, {2.7, 0.6}, {4, 0}},
                      PixelCase{1.5, {1 / 1.5, 0}, {1, 0}}, PixelCase{2, {3, 2}, {6, 4}},
                      PixelCase{2, {3.5, 2.5}, {7, 5}}, PixelCase{2, {3.49, 0}, {6, 0}},
                      // Off the image (the pointer on a screen edge, rounding): the nearest edge pixel.
                      PixelCase{1, {-1, -0.5}, {0, 0}}, PixelCase{1, {12, 8}, {11, 7}},
                      PixelCase{1.5, {8, 5.34}, {11, 7}}, PixelCase{2, {6, 4}, {11, 7}}),
    [](const auto& info) {
        // GoogleTest names admit no minus sign, so it is spelled out; without it, -1 and 1 would
        // read the same.
        const auto number = [](qreal v) {
            return (v < 0 ? "minus " : "") + QString::number(std::abs(v)).toStdString();
        };
        const PixelCase& c = info.param;
        return huewick::test::caseName("ratio " + number(c.dpr) + " x " + number(c.logical.x()) + " y " +
                                       number(c.logical.y()));
    });

TEST(LoupePixel, EveryDevicePixelIsReachableAndComesBack) {
    const QImage image = positionImage();
    for (qreal dpr : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Pixel to logical point and back must be the identity, also at 1.25 and 1.5,
                // where most logical points are fractions.
                const std::optional<QPoint> back =
                    loupeDevicePixel(loupeLogicalPoint({x, y}, dpr), image, dpr);
                ASSERT_TRUE(back);
                EXPECT_EQ(*back, QPoint(x, y)) << "dpr " << dpr;
            }
        }
    }
}

// With a null image or a zero ratio no pixel can be named, so the result is empty rather than
// clamped to (0, 0).
TEST(LoupePixel, NothingToPickWithoutAnImageOrARatio) {
    EXPECT_FALSE(loupeDevicePixel({1, 1}, QImage(), 1));
    EXPECT_FALSE(loupeDevicePixel({1, 1}, positionImage(), 0));
}

// Two screens side by side, the second at a ratio of 2 (Qt keeps its origin in device pixels):
// a pointer position of the X server falls on one device pixel of one of them.
TEST(LoupePixel, TheNativePointerFallsOnOneDevicePixelOfOneScreen) {
    const std::vector<huewick::LoupeScreen> screens{{QRect(0, 0, 800, 600), 1, {}},
                                                    {QRect(800, 0, 960, 540), 2, {}},
                                                    {QRect(2720, 0, 1024, 614), 1.25, {}}};
    struct Case {
        QPoint native;
        std::optional<std::pair<std::size_t, QPoint>> expected;
    };
    for (const Case& c : std::vector<Case>{{{0, 0}, {{0, {0, 0}}}},
                                           {{799, 599}, {{0, {799, 599}}}},
                                           {{800, 0}, {{1, {0, 0}}}},
                                           {{801, 3}, {{1, {1, 3}}}},
                                           {{2719, 1079}, {{1, {1919, 1079}}}},
                                           {{2721, 767}, {{2, {1, 767}}}},
                                           {{799, 600}, std::nullopt},
                                           {{2000, 1080}, std::nullopt}}) {
        const auto hit = huewick::loupeScreenPixel(c.native, screens);
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.native.x() << "," << c.native.y();
        if (hit) {
            EXPECT_EQ(hit->screen, c.expected->first) << c.native.x() << "," << c.native.y();
            EXPECT_EQ(hit->pixel, c.expected->second) << c.native.x() << "," << c.native.y();
        }
    }
}

// At a ratio of 3 Qt gives a 1600x1000 screen the logical size 533x333, which times 3 is
// 1599x999: the screen's own device size (its grab's) holds the last row and column.
TEST(LoupePixel, TheLastRowAndColumnBelongToTheScreenWhoseRoundedSizeMissesThem) {
    const std::vector<huewick::LoupeScreen> screens{{QRect(0, 0, 533, 333), 3, QSize(1600, 1000)},
                                                    {QRect(1600, 0, 1067, 667), 1.5, QSize(1600, 1000)}};
    struct Case {
        QPoint native;
        std::optional<std::pair<std::size_t, QPoint>> expected;
    };
    for (const Case& c : std::vector<Case>{{{1599, 999}, {{0, {1599, 999}}}},
                                           {{1599, 0}, {{0, {1599, 0}}}},
                                           {{1600, 999}, {{1, {0, 999}}}},
                                           {{3199, 999}, {{1, {1599, 999}}}},
                                           {{3200, 0}, std::nullopt},
                                           {{0, 1000}, std::nullopt}}) {
        const auto hit = huewick::loupeScreenPixel(c.native, screens);
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.native.x() << "," << c.native.y();
        if (hit) {
            EXPECT_EQ(hit->screen, c.expected->first) << c.native.x() << "," << c.native.y();
            EXPECT_EQ(hit->pixel, c.expected->second) << c.native.x() << "," << c.native.y();
        }
    }
    // The loupe's window is as large as it takes to cover each device pixel.
    struct Cover {
        QSize device;
        qreal ratio;
        QSize logical;
    };
    for (const Cover& c : std::vector<Cover>{{{1600, 1000}, 1, {1600, 1000}},
                                             {{1600, 1000}, 3, {534, 334}},
                                             {{1600, 1000}, 1.5, {1067, 667}},
                                             {{1920, 1080}, 1.25, {1536, 864}},
                                             {{1600, 480}, 1.75, {915, 275}}})
        EXPECT_EQ(huewick::LoupeOverlay::coveringSize(c.device, c.ratio), c.logical) << "ratio " << c.ratio;
}

// Qt hands a device pixel over as that pixel divided by the ratio; it comes back as the same pixel.
TEST(LoupePixel, APointerOnAWholeDevicePixelPicksThatPixel) {
    // One row is enough, as only x varies. The width matters because dividing and multiplying
    // again can land just under a whole number, and plain rounding down would then pick the pixel
    // to the left.
    QImage wide(4000, 1, QImage::Format_RGB32);
    wide.fill(Qt::black);
    for (qreal dpr : {1.0, 1.25, 1.5, 1.75, 2.0, 3.0})
        for (int device = 0; device < wide.width(); ++device)
            ASSERT_EQ(loupeDevicePixel(QPointF(device / dpr, 0), wide, dpr), QPoint(device, 0))
                << "dpr " << dpr << ", device pixel " << device;
}

} // namespace
