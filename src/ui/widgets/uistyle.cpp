/*
 * Turns palettes, sizes and text into the colours, fonts and wrap widths that widgets draw with.
 * The functions keep no state, so each result depends on the arguments and, for fonts, on the
 * desktop's settings. The contrast helpers build on one another: withContrast blends with over,
 * then measures each blend with contrast. Conversion between QColor and RGBAColor happens in
 * contrast and readableOn.
 */
#include "ui/widgets/uistyle.h"

#include "platform/qcolorconversion.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <cmath>

namespace huewick::ui {

QColor levelColor(const QPalette& palette, Level level) {
    QColor color = palette.color(QPalette::WindowText);
    switch (level) {
    case Level::primary:
        break;
    case Level::secondary:
        // The level's alpha replaces the alpha of the palette colour; it is not multiplied with
        // it.
        color.setAlphaF(0.62f);
        break;
    case Level::tertiary:
        color.setAlphaF(0.42f);
        break;
    case Level::quaternary:
        color.setAlphaF(0.12f);
        break;
    }
    return color;
}

QColor separatorColor(const QPalette& palette) {
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.15f);
    return color;
}

QFont font(double size, QFont::Weight weight, bool monospaced) {
    QFont f = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                         : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // A point is 1/72 in; the standard desktop resolution is 96 logical pixels per inch.
    f.setPointSizeF(size * 72.0 / 96.0);
    f.setWeight(weight);
    return f;
}

double balancedWrapWidth(const QFont& font, const QString& text, double width) {
    const QFontMetricsF metrics(font);
    auto height = [&](double w) {
        return metrics.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text).height();
    };
    const double lines = height(width);
    // One line measures about one line spacing and two about two, so 1.5 separates them despite
    // rounding.
    if (lines < 1.5 * metrics.lineSpacing())
        return width;
    // The line count only grows as the width shrinks: search for where it would grow.
    double fits = width;
    double tooNarrow = 1;
    // Bisection: `fits` keeps the original line count throughout. From a width of 400 the gap of
    // 399 falls below 0.5 after 10 measurements.
    while (fits - tooNarrow > 0.5) {
        const double middle = (fits + tooNarrow) / 2;
        (height(middle) <= lines ? fits : tooNarrow) = middle;
    }
    return std::ceil(fits);
}

double contrast(const QColor& a, const QColor& b) {
    auto opaque = [](const QColor& c) {
        QColor solid = c;
        solid.setAlphaF(1);
        // A colour that does not convert counts as black.
        return fromQColor(solid).value_or(RGBAColor(0, 0, 0));
    };
    return opaque(a).contrastRatio(opaque(b));
}

QColor over(const QColor& color, const QColor& background) {
    const float a = color.alphaF();
    auto mix = [a](float top, float bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(mix(color.redF(), background.redF()), mix(color.greenF(), background.greenF()),
                            mix(color.blueF(), background.blueF()));
}

QColor withContrast(const QColor& color, const QColor& against, double ratio, const QColor& towards) {
    constexpr int kSteps = 20;
    // Step 0 is `color` itself and step 20 is `towards`; each step between adds 5 %.
    for (int step = 0; step <= kSteps; ++step) {
        const QColor mixed = over(
            QColor::fromRgbF(towards.redF(), towards.greenF(), towards.blueF(), float(step) / kSteps), color);
        if (contrast(mixed, against) >= ratio)
            return mixed;
    }
    return towards;
}

QColor readableOn(const RGBAColor& color) {
    return toQColor(color.readableTextColor());
}

} // namespace huewick::ui
