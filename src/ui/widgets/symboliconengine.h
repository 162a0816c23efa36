/*
 * Declares an icon engine that stores what to draw and where to look up the colour, never a
 * rendered image, so a palette change shows at the next paint.
 */
#pragma once

#include <QIconEngine>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace huewick::ui {

// Renders one symbol on demand in the current palette colour of a widget.
class SymbolIconEngine : public QIconEngine {
  public:
    SymbolIconEngine(QString name, const QWidget* widget, QPalette::ColorRole role);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QIconEngine* clone() const override;
    QString key() const override { return QStringLiteral("huewick-symbol"); }

  private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_name;
    // Icons are copied freely and may outlive the widget; QPointer turns null then instead of
    // dangling.
    QPointer<const QWidget> m_widget;
    QPalette::ColorRole m_role;
};

} // namespace huewick::ui
