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
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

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
    // Not showFullScreen(): without a window manager it gives a 640x480 window at 0,0. Over every
    // device pixel of the grab: Qt rounds the screen's logical size, which at a ratio of 3 leaves
    // the last row and column of a 1600x1000 screen uncovered (533 * 3 = 1599).
    setGeometry(QRect(screen->geometry().topLeft(), coveringSize(grab.size(), devicePixelRatio)));
}

QSize LoupeOverlay::coveringSize(QSize device, qreal devicePixelRatio) {
    if (!(devicePixelRatio > 0))
        return device;
    // A quotient a hair above a whole number (floating point) is that number.
    const auto cover = [devicePixelRatio](int pixels) {
        return int(std::ceil(pixels / devicePixelRatio - 1e-9));
    };
    return QSize(cover(device.width()), cover(device.height()));
}

LoupeOverlay::MagnifierLayout LoupeOverlay::magnifierLayout(QPointF centre, QSizeF label, QSizeF screen) {
    const qreal diameter = kCells * kCellSize;
    // Room for the rim, which is drawn across the circle's edge.
    constexpr qreal kRim = 3;
    constexpr qreal kLabelGap = 8;
    // Centred on the pixel, pushed inwards at the screen's edges so that all of it shows.
    const auto inside = [](qreal value, qreal low, qreal high) {
        return std::clamp(value, low, std::max(low, high));
    };
    const QPointF middle(inside(centre.x(), diameter / 2 + kRim, screen.width() - diameter / 2 - kRim),
                         inside(centre.y(), diameter / 2 + kRim, screen.height() - diameter / 2 - kRim));
    const QRectF circle(middle.x() - diameter / 2, middle.y() - diameter / 2, diameter, diameter);
    // The hex text below the magnifier, or above it at the bottom of the screen; never past the
    // left or right edge.
    qreal top = circle.bottom() + kRim + kLabelGap;
    if (top + label.height() > screen.height())
        top = circle.top() - kRim - kLabelGap - label.height();
    const qreal left = inside(middle.x() - label.width() / 2, 0, screen.width() - label.width());
    return {circle, QRectF(QPointF(left, top), label)};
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
    // Queued: the window's backing store is flushed to the screen once this paint returns.
    if (!std::exchange(m_reported, true))
        QTimer::singleShot(0, this, &LoupeOverlay::firstFramePainted);
}

void LoupeOverlay::paintMagnifier(QPainter& painter, QPoint pixel) {
    const QPointF centre = loupeLogicalPoint(pixel, m_dpr);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(11);
    font.setBold(true);
    const std::optional<RGBAColor> rgba = fromQColor(m_image.pixelColor(pixel));
    const QString hex = rgba ? QString::fromStdString(rgba->hex()) : QString();
    const QFontMetricsF metrics(font);
    const MagnifierLayout layout =
        magnifierLayout(centre, QSizeF(metrics.horizontalAdvance(hex) + 16, metrics.height() + 8), size());
    const QRectF circle = layout.circle;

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

    painter.setFont(font);
    const QRectF labelRect = layout.label;
    const QSizeF label = labelRect.size();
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
