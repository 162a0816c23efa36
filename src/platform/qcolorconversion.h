#pragma once

#include "color/rgbacolor.h"

#include <QColor>

#include <optional>

namespace huewick {

// The QColor of a colour: sRGB with the four channels as given and alpha as the opacity.
// Qt keeps 16 bits per channel, so every byte value (n / 255) survives the round trip exactly.
QColor toQColor(const RGBAColor& color);

// The RGBAColor of a QColor, converted to sRGB (HSV, HSL and CMYK colours through toRgb(),
// extended-range colours as they are), each channel clamped to 0...1. Absent for an invalid
// colour or one with a channel that is not a finite number.
std::optional<RGBAColor> fromQColor(const QColor& color);

} // namespace huewick
