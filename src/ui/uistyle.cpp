/*
 * Derives the shared text, separator and font styles from the desktop palette and system fonts, so
 * widgets follow the user's settings.
 */
#include "ui/uistyle.h"

#include "platform/qcolorconversion.h"

#include <QFontDatabase>

namespace huewick::ui {

// Only the alpha changes, so the result blends with whatever it is painted over.
QColor levelColor(const QPalette& palette, Level level) {
    QColor color = palette.color(QPalette::WindowText);
    switch (level) {
    case Level::primary: break;
    case Level::secondary: color.setAlphaF(0.62f); break;
    case Level::tertiary: color.setAlphaF(0.42f); break;
    case Level::quaternary: color.setAlphaF(0.12f); break;
    }
    return color;
}

QColor separatorColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.15f);
    return color;
}

// The size counts logical pixels at 96 per inch: 14 becomes 14 * 72 / 96 = 10.5 points.
QFont font(double size, QFont::Weight weight, bool monospaced) {
    QFont f = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A point is 1/72 in; the standard desktop resolution is 96 logical pixels per inch.
    f.setPointSizeF(size * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

QColor readableOn(const RGBAColor& color) { return toQColor(color.readableTextColor()); }

} // namespace huewick::ui
