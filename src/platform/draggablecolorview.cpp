/*
 * Paints a color swatch that acts as a button, a drag source and, when it has been given actions,
 * the owner of a context menu. A left press records where it began; the moves that follow either
 * stay within the threshold, so that the release calls click(), or pass it and start a drag, which
 * rules the click out. Mouse, keyboard and accessible presses meet in the clicked signal, which
 * runs the stored callback. Texts and drag data come from m_color, while painting and the drag
 * image go through paintedColor().
 */
#include "platform/draggablecolorview.h"

#include "platform/colorpasteboard.h"
#include "platform/qcolorconversion.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace huewick {

namespace {
constexpr double kBorderWidth = 0.75;
constexpr double kBorderAlpha = 0.45;
constexpr int kDragPixmapSide = 32;
} // namespace

DraggableColorView::DraggableColorView(const RGBAColor& color, QString label, double cornerRadius,
                                       std::function<void()> onClick, QWidget* parent)
    : QAbstractButton(parent), m_color(color), m_label(std::move(label)), m_cornerRadius(cornerRadius),
      m_onClick(std::move(onClick)) {
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Space, Enter and the accessible Press action all end in click(); the mouse path calls it too.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The member is read at click time, so setOnClick() takes effect without reconnecting, and
        // an empty callback makes a click do nothing.
        if (m_onClick)
            m_onClick();
    });
    applyTexts();
}

void DraggableColorView::setColor(const RGBAColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    applyTexts(); // the accessible name carries the hex text
    update();
}

void DraggableColorView::setLabel(const QString& label) {
    m_label = label;
    applyTexts();
}

void DraggableColorView::setDescription(const QString& description) {
    m_description = description;
    applyTexts();
}

QString DraggableColorView::copyDescription() {
    return QStringLiteral("Click to copy this color, or drag it into a compatible color control.");
}

void DraggableColorView::setCornerRadius(double radius) {
    m_cornerRadius = radius;
    update();
}

void DraggableColorView::setOnClick(std::function<void()> onClick) {
    m_onClick = std::move(onClick);
}

// Leaves m_color alone, so the accessible name and the dragged data do not change with it.
void DraggableColorView::setPaintedColor(std::optional<RGBAColor> color) {
    if (m_paintedColor == color)
        return;
    m_paintedColor = color;
    update();
}

void DraggableColorView::applyTexts() {
    setToolTip(m_label + QStringLiteral(" \u2014 click to copy, drag to use"));
    setAccessibleName(m_label + QLatin1Char(' ') + QString::fromStdString(m_color.hex()));
    setAccessibleDescription(m_description);
}

QSize DraggableColorView::sizeHint() const {
    return {50, 50};
}

void DraggableColorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen straddles the path, so the box is inset by half its width, 0.375 on each side, to
    // keep the border inside the widget. At 50 by 50 the box is 49.25 wide and the radius is
    // capped at 24.625.
    const QRectF box =
        QRectF(rect()).adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2);
    const double radius = std::min(m_cornerRadius, std::min(box.width(), box.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.fillPath(path, toQColor(paintedColor()));
    // The separator colour is the window text at low opacity; the border sets its alpha to 0.45.
    QColor separator = palette().color(QPalette::WindowText);
    separator.setAlphaF(kBorderAlpha);
    painter.setPen(QPen(separator, kBorderWidth));
    painter.drawPath(path);
}

// The base class handler is not called for the mouse, so click() in mouseReleaseEvent is the one
// place a mouse click comes from. Other buttons are ignored and pass on to the parent.
void DraggableColorView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_mouseDownLocation = event->position();
    // Each press starts afresh, even if the release that ended the last drag never reached this
    // widget.
    m_didBeginDrag = false;
    setDown(true);
    event->accept();
}

void DraggableColorView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_didBeginDrag || !m_mouseDownLocation)
        return;
    const QPointF delta = event->position() - *m_mouseDownLocation;
    // The straight-line distance from the press counts, not each axis: a move of 3 across and 4
    // down measures 5.
    if (std::hypot(delta.x(), delta.y()) <= kDragThreshold)
        return; // still a click
    // Set before the drag starts, because exec() handles events until the drop and further moves
    // must not start a second drag.
    m_didBeginDrag = true;
    setDown(false);
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
    startColorDrag();
    QApplication::restoreOverrideCursor();
}

void DraggableColorView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The gesture's state is copied and cleared before click(), so the callback runs with the
    // button already up and no press pending.
    const bool wasPressed = m_mouseDownLocation.has_value();
    const bool dragged = m_didBeginDrag;
    m_mouseDownLocation.reset();
    m_didBeginDrag = false;
    setDown(false);
    if (event->button() == Qt::LeftButton && wasPressed && !dragged)
        click();
}

void DraggableColorView::setMenuActions(std::vector<MenuAction> actions) {
    m_menuActions = std::move(actions);
}

void DraggableColorView::contextMenuEvent(QContextMenuEvent* event) {
    // Without actions the event is left unaccepted, so a parent may offer its own menu.
    if (m_menuActions.empty()) {
        event->ignore();
        return;
    }
    event->accept();
    // From the keyboard the menu opens over the swatch's middle, not where the pointer happens to be.
    const QPoint at =
        event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(rect().center()) : event->globalPos();
    showMenu(at);
}

void DraggableColorView::showMenu(const QPoint& globalPosition) {
    QMenu menu(this);
    for (const MenuAction& entry : m_menuActions)
        menu.addAction(entry.first);
    menu.setAccessibleName(accessibleName());
    const QAction* chosen = menu.exec(globalPosition);
    if (!chosen)
        return;
    // Actions were added in the order of m_menuActions, so the position in the menu is the index
    // of the entry. A failed search gives -1, which becomes a huge unsigned value and is stopped
    // by the bounds check.
    const auto index = static_cast<std::size_t>(menu.actions().indexOf(const_cast<QAction*>(chosen)));
    if (index < m_menuActions.size() && m_menuActions[index].second)
        m_menuActions[index].second();
}

void DraggableColorView::keyPressEvent(QKeyEvent* event) {
    // Enter clicks at once on the press, while Space goes to the base class, which clicks when the
    // key is released.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event); // Space
}

QPixmap DraggableColorView::dragPixmap() const {
    const double dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels but painted in logical ones: at a ratio of 2 it holds
    // 64 by 64 pixels and still draws as 32 by 32.
    QPixmap pixmap(QSize(kDragPixmapSide, kDragPixmapSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 90), 1));
    painter.setBrush(toQColor(paintedColor()));
    // The half-pixel offset puts the 1-wide outline's centre at 0.5 and 31.5, so the stroke fills
    // the pixmap to its edge without being cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, kDragPixmapSide - 1, kDragPixmapSide - 1), 8, 8);
    return pixmap;
}

void DraggableColorView::setDragText(std::function<std::string(const RGBAColor&)> dragText) {
    m_dragText = std::move(dragText);
}

void DraggableColorView::startColorDrag() {
    // Must be on the heap: Qt deletes the drag object itself once the drag is over, and the drag
    // object owns its mime data.
    auto* drag = new QDrag(this);
    // The text function is called anew for each drag, so it sees the current m_color; without one,
    // the mime data is built from the color alone.
    drag->setMimeData(m_dragText ? ColorPasteboard::mimeData(m_color, m_dragText(m_color))
                                 : ColorPasteboard::mimeData(m_color));
    drag->setPixmap(dragPixmap());
    drag->setHotSpot(QPoint(kDragPixmapSide / 2, kDragPixmapSide / 2));
    drag->exec(Qt::CopyAction);
}

} // namespace huewick
