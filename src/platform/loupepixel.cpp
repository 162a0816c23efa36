#include "platform/loupepixel.h"

#include <algorithm>
#include <cmath>

namespace huewick {

std::optional<QPoint> loupeDevicePixel(QPointF logicalPoint, const QImage& grab, qreal devicePixelRatio) {
    if (grab.isNull() || !(devicePixelRatio > 0))
        return std::nullopt;
    const auto toPixel = [&](qreal logical, int size) {
        // The pointer's hot spot is a whole device pixel, which Qt hands us divided by the ratio;
        // multiplied back it can land a hair below that pixel (203 / 1.25 * 1.25 < 203).
        const double device = std::floor(logical * devicePixelRatio + 1e-6);
        if (!std::isfinite(device))
            return 0;
        return static_cast<int>(std::clamp(device, 0.0, static_cast<double>(size - 1)));
    };
    return QPoint(toPixel(logicalPoint.x(), grab.width()), toPixel(logicalPoint.y(), grab.height()));
}

std::optional<LoupeScreenPixel> loupeScreenPixel(QPoint nativePointer,
                                                 const std::vector<LoupeScreen>& screens) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const LoupeScreen& screen = screens[i];
        // Qt keeps each screen's origin in device pixels and scales only its size.
        const QRect native(
            screen.logicalGeometry.topLeft(),
            screen.deviceSize.isValid()
                ? screen.deviceSize
                : QSize(int(std::lround(screen.logicalGeometry.width() * screen.devicePixelRatio)),
                        int(std::lround(screen.logicalGeometry.height() * screen.devicePixelRatio))));
        if (native.contains(nativePointer))
            return LoupeScreenPixel{i, nativePointer - native.topLeft()};
    }
    return std::nullopt;
}

QPointF loupeLogicalPoint(QPoint devicePixel, qreal devicePixelRatio) {
    return QPointF((devicePixel.x() + 0.5) / devicePixelRatio, (devicePixel.y() + 0.5) / devicePixelRatio);
}

} // namespace huewick
