/*
 * Lets a QIcon draw a symbol in a live palette colour. Painting and pixmap requests both work out
 * the colour at the time of the call and pass it to SymbolIcon::pixmap, whose cache makes repeats
 * cheap.
 */
#include "ui/widgets/symboliconengine.h"

#include "ui/widgets/symbolicon.h"

#include <QApplication>
#include <QPainter>

namespace huewick::ui {

SymbolIconEngine::SymbolIconEngine(QString name, const QWidget* widget, QPalette::ColorRole role)
    : m_name(std::move(name)), m_widget(widget), m_role(role) {}

QColor SymbolIconEngine::colorFor(QIcon::Mode mode) const {
    // Without a widget, or once it has been destroyed, the application's palette is used.
    const QPalette palette = m_widget ? m_widget->palette() : QApplication::palette();
    QColor color = palette.color(m_role);
    if (mode == QIcon::Disabled)
        color.setAlphaF(color.alphaF() * 0.4f);
    return color;
}

void SymbolIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    // The target's ratio gives one symbol pixel per device pixel; 1.0 stands in when the painter
    // has no device.
    const double dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, SymbolIcon::pixmap(m_name, rect.size(), colorFor(mode), dpr));
}

QPixmap SymbolIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap SymbolIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) {
    // Qt asks for the logical size and the screen's scale; the pixmap holds size × scale pixels.
    return SymbolIcon::pixmap(m_name, size, colorFor(mode), scale);
}

QIconEngine* SymbolIconEngine::clone() const {
    return new SymbolIconEngine(m_name, m_widget, m_role);
}

} // namespace huewick::ui
