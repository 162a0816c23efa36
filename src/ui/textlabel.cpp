/*
 * Measures and paints a one-line label by hand: an optional symbol, then the text, elided to the
 * width that is left. The size hints and the painting share symbolSide(), so the room asked for
 * matches what is drawn. With word wrap on, the size hints come from QLabel, while painting still
 * happens here.
 */
#include "ui/textlabel.h"

#include "ui/symbolicon.h"

#include <QFontInfo>
#include <QPainter>

namespace huewick::ui {

namespace {
constexpr int kSymbolGap = 4;
}

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::setLevel(Level level) {
    m_level = level;
    update();
}

void TextLabel::setFixedColor(const QColor& color) {
    m_fixedColor = color;
    update();
}

void TextLabel::setSymbol(const QString& name) {
    // The symbol widens the size hint, so the layout is told as well; a new colour or level needs
    // only a repaint.
    m_symbol = name;
    updateGeometry();
    update();
}

double TextLabel::symbolSide() const {
    if (m_symbol.isEmpty())
        return 0;
    // QFontInfo gives the pixel size of the font really used, even when it was set in points. A 20
    // pixel font gives a side of 21.
    return QFontInfo(font()).pixelSize() * 1.05;
}

QSize TextLabel::sizeHint() const {
    if (wordWrap())
        return QLabel::sizeHint();
    const QFontMetrics metrics(font());
    const int symbol = int(std::ceil(symbolSide()));
    int width = metrics.horizontalAdvance(text()) + 1;
    if (symbol)
        width += symbol + (text().isEmpty() ? 0 : kSymbolGap);
    return {width, std::max(metrics.height(), symbol)};
}

QSize TextLabel::minimumSizeHint() const {
    if (wordWrap())
        return QLabel::minimumSizeHint();
    const QSize hint = sizeHint();
    // The text may shrink to 12 pixels beside the symbol, since paintEvent() elides it.
    return {std::min(hint.width(), int(std::ceil(symbolSide())) + 12), hint.height()};
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = m_fixedColor.isValid() ? m_fixedColor : levelColor(palette(), m_level);
    QRect area = contentsRect();
    if (!m_symbol.isEmpty()) {
        const double side = symbolSide();
        const QSizeF box(side, side);
        const QFontMetrics metrics(font());
        // Centre the symbol on the text line when there is text, else in the label.
        double x = area.left();
        if (text().isEmpty())
            x = area.left() + (area.width() - side) / 2;
        // In a label lower than its text line, the line's height is used for centring instead.
        const double y = area.top() + (std::max<double>(metrics.height(), area.height()) - side) / 2;
        painter.drawPixmap(QPointF(x, y), SymbolIcon::pixmap(m_symbol, box, color, devicePixelRatioF()));
        area.setLeft(area.left() + int(std::ceil(side)) + kSymbolGap);
    }
    if (text().isEmpty())
        return;
    painter.setPen(color);
    painter.setFont(font());
    if (wordWrap()) {
        painter.drawText(area, int(alignment()) | Qt::TextWordWrap, text());
        return;
    }
    const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, int(alignment() & ~Qt::AlignJustify) | Qt::TextSingleLine, shown);
}

} // namespace huewick::ui
