#include "platform/loupepixel.h"

#include <algorithm>
#include <cmath>

namespace huewick {

std::optional<QPoint> loupeDevicePixel(QPointF logicalPoint, const QImage& grab, qreal devicePixelRatio) {
    if (grab.isNull() || !(devicePixelRatio > 0))
        return std::nullopt;
    const auto toPixel = [&](qreal logical, int size) {
        const double device = std::floor(logical * devicePixelRatio);
        if (!std::isfinite(device))
            return 0;
        return static_cast<int>(std::clamp(device, 0.0, static_cast<double>(size - 1)));
    };
    return QPoint(toPixel(logicalPoint.x(), grab.width()), toPixel(logicalPoint.y(), grab.height()));
}

QPointF loupeLogicalPoint(QPoint devicePixel, qreal devicePixelRatio) {
    return QPointF((devicePixel.x() + 0.5) / devicePixelRatio, (devicePixel.y() + 0.5) / devicePixelRatio);
}

} // namespace huewick
