#include "ui/panel/statusline.h"

#include "ui/panel/statuspopup.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace huewick::ui {

namespace {
constexpr int kPopupWidth = 300;
}

StatusLine::StatusLine(QWidget* parent) : TextLabel(QString(), parent) {
    setObjectName(QStringLiteral("statusLine"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Status"));
}

void StatusLine::setStatus(const QString& status, const QString& full) {
    setText(status);
    m_full = full;
    // The plain text: without it Qt would describe the line with its tooltip, which is markup.
    setAccessibleDescription(full);
    if (m_popup && m_popup->isVisible())
        m_popup->setText(full);
}

StatusPopup* StatusLine::popup() const {
    return m_popup && m_popup->isVisible() ? m_popup : nullptr;
}

void StatusLine::showFullText() {
    if (m_full.isEmpty())
        return;
    if (!m_popup)
        m_popup = new StatusPopup(this);
    m_popup->setText(m_full);
    m_popup->showAbove(mapToGlobal(QPoint(0, -4)), std::max(kPopupWidth, width()));
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showFullText();
    TextLabel::mouseReleaseEvent(event);
}

void StatusLine::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        showFullText();
        return;
    default:
        TextLabel::keyPressEvent(event);
    }
}

void StatusLine::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    TextLabel::focusInEvent(event);
}

void StatusLine::focusOutEvent(QFocusEvent* event) {
    update();
    TextLabel::focusOutEvent(event);
}

void StatusLine::paintEvent(QPaintEvent* event) {
    TextLabel::paintEvent(event);
    if (!hasFocus() || !m_keyboardFocus)
        return;
    // The keyboard focus: the line is too low for a ring, so the text is underlined in the
    // highlight colour.
    QPainter painter(this);
    const int shown = std::min(contentsRect().width(), fontMetrics().horizontalAdvance(text()));
    painter.fillRect(QRect(contentsRect().left(), height() - 1, shown, 1),
                     palette().color(QPalette::Highlight));
}

} // namespace huewick::ui
