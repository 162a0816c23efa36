#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <cstddef>
#include <optional>
#include <vector>

namespace huewick {

// The device pixel of `grab` under `logicalPoint` (logical pixels from the grabbed screen's top
// left) when the screen has `devicePixelRatio` device pixels per logical pixel: the pixel whose
// square contains the point, kept inside the image. Absent for an empty image or a ratio <= 0.
std::optional<QPoint> loupeDevicePixel(QPointF logicalPoint, const QImage& grab, qreal devicePixelRatio);

// A screen as Qt describes it: its geometry in logical pixels and its device pixel ratio, and its
// size in device pixels when known (its grab's size). Qt rounds a screen's logical size, so the
// logical size times the ratio can miss the last row or column (1600 / 3 is 533, and 533 * 3 is
// 1599): where it is known, the device size is the screen's.
struct LoupeScreen {
    QRect logicalGeometry;
    qreal devicePixelRatio = 1;
    QSize deviceSize;
};

// A device pixel of one of the screens: its index and the pixel from the screen's top left.
struct LoupeScreenPixel {
    std::size_t screen = 0;
    QPoint pixel;
};

// The screen and device pixel under the pointer's hot spot at `nativePointer` (device pixels of the
// whole desktop, as the X server gives it); absent when it lies on none of `screens`.
std::optional<LoupeScreenPixel> loupeScreenPixel(QPoint nativePointer,
                                                 const std::vector<LoupeScreen>& screens);

// The logical point at the centre of `devicePixel`, the inverse of loupeDevicePixel.
QPointF loupeLogicalPoint(QPoint devicePixel, qreal devicePixelRatio);

} // namespace huewick
