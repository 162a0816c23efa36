#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <optional>

namespace huewick {

// The device pixel of `grab` under `logicalPoint` (logical pixels from the grabbed screen's top
// left) when the screen has `devicePixelRatio` device pixels per logical pixel: the pixel whose
// square contains the point, kept inside the image. Absent for an empty image or a ratio <= 0.
std::optional<QPoint> loupeDevicePixel(QPointF logicalPoint, const QImage& grab, qreal devicePixelRatio);

// The logical point at the centre of `devicePixel`, the inverse of loupeDevicePixel.
QPointF loupeLogicalPoint(QPoint devicePixel, qreal devicePixelRatio);

} // namespace huewick
