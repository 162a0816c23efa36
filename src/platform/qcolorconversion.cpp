#include "platform/qcolorconversion.h"

#include <QRgba64>

#include <cmath>

namespace huewick {
namespace {

bool inUnitRange(double c) {
    return c >= 0 && c <= 1;
}

quint16 to16(double c) {
    return static_cast<quint16>(std::lround(c * 65535.0));
}

} // namespace

QColor toQColor(const RGBAColor& color) {
    if (inUnitRange(color.red) && inUnitRange(color.green) && inUnitRange(color.blue) &&
        inUnitRange(color.alpha)) {
        // Straight to Qt's 16-bit channels from the doubles: fromRgbF goes through float first.
        return QColor::fromRgba64(to16(color.red), to16(color.green), to16(color.blue), to16(color.alpha));
    }
    // Outside 0...1 (only a hand-edited saved file holds such values) fromRgbF keeps the range.
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

std::optional<RGBAColor> fromQColor(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    if (color.spec() == QColor::ExtendedRgb) {
        // Extended-range sRGB: its values as they are, out-of-range ones clamped below.
        const double channels[] = {color.redF(), color.greenF(), color.blueF(), color.alphaF()};
        for (double c : channels)
            if (!std::isfinite(c))
                return std::nullopt;
        return RGBAColor(channels[0], channels[1], channels[2], channels[3]);
    }
    // Every other spec (HSV, HSL, CMYK) converts to sRGB; the 16-bit channels are read as doubles,
    // since redF() and its kin round to float.
    const QRgba64 rgb = color.toRgb().rgba64();
    return RGBAColor(rgb.red() / 65535.0, rgb.green() / 65535.0, rgb.blue() / 65535.0, rgb.alpha() / 65535.0);
}

} // namespace huewick
