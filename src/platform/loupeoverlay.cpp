#include "platform/loupeoverlay.h"

#include "platform/loupepixel.h"
#include "platform/qcolorconversion.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace huewick {

LoupeOverlay::LoupeOverlay(QScreen* screen, const QImage& grab, qreal devicePixelRatio)
    : QWidget(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_screen(screen), m_image(grab), m_pixmap(QPixmap::fromImage(grab)), m_dpr(devicePixelRatio) {
    setObjectName(QStringLiteral("loupeOverlay"));
    setAccessibleName(QStringLiteral("Color loupe"));
    setWindowTitle(QStringLiteral("Huewick loupe"));
    m_pixmap.setDevicePixelRatio(m_dpr);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The magnifier marks the point itself; a cursor on top would hide the centre pixel.
    setCursor(Qt::BlankCursor);
    setScreen(screen);
    // Not showFullScreen(): without a window manager it gives a 640x480 window at 0,0.
    setGeometry(screen->geometry());
}

void LoupeOverlay::setFocusPixel(std::optional<QPoint> pixel) {
    if (pixel == m_focus)
        return;
    m_focus = pixel;
    update();
}

void LoupeOverlay::dismiss() {
    m_dismissing = true;
    close();
}

void LoupeOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_pixmap);
    if (m_focus)
        paintMagnifier(painter, *m_focus);
}

void LoupeOverlay::paintMagnifier(QPainter& painter, QPoint pixel) {
    const int diameter = kCells * kCellSize;
    const QPointF centre = loupeLogicalPoint(pixel, m_dpr);
    const QRectF circle(centre.x() - diameter / 2.0, centre.y() - diameter / 2.0, diameter, diameter);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    const int half = kCells / 2;
    for (int dy = -half; dy <= half; ++dy) {
        for (int dx = -half; dx <= half; ++dx) {
            const QPoint p(pixel.x() + dx, pixel.y() + dy);
            const QColor color = m_image.valid(p) ? m_image.pixelColor(p) : QColor(24, 24, 24);
            painter.fillRect(QRectF(circle.left() + (dx + half) * kCellSize,
                                    circle.top() + (dy + half) * kCellSize, kCellSize, kCellSize),
                             color);
        }
    }
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The centre pixel: a dark and a light square, so it shows on any colour.
    const QRectF cell(circle.left() + half * kCellSize, circle.top() + half * kCellSize, kCellSize,
                      kCellSize);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 3));
    painter.drawRect(cell.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::white, 1.5));
    painter.drawRect(cell.adjusted(-1, -1, 1, 1));
    // The rim.
    painter.setPen(QPen(QColor(0, 0, 0, 160), 5));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(circle);

    // The hex text, below the magnifier, or above it at the bottom of the screen.
    const QColor picked = m_image.pixelColor(pixel);
    const std::optional<RGBAColor> rgba = fromQColor(picked);
    const QString hex = rgba ? QString::fromStdString(rgba->hex()) : QString();
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QSizeF label(metrics.horizontalAdvance(hex) + 16, metrics.height() + 8);
    QPointF labelTop(centre.x() - label.width() / 2, circle.bottom() + 8);
    if (labelTop.y() + label.height() > height())
        labelTop.setY(circle.top() - 8 - label.height());
    const QRectF labelRect(labelTop, label);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 22, 220));
    painter.drawRoundedRect(labelRect, label.height() / 2, label.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(labelRect, Qt::AlignCenter, hex); // plain text, never rich text
    painter.restore();
}

void LoupeOverlay::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position(), rect().contains(event->position().toPoint()));
}

void LoupeOverlay::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button(), event->position(), rect().contains(event->position().toPoint()));
}

void LoupeOverlay::keyPressEvent(QKeyEvent* event) {
    emit keyPressed(event->key());
}

void LoupeOverlay::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!m_dismissing)
        emit closedByDesktop();
}

} // namespace huewick
