/*
 * Shows a short status and opens the full text in a popup. setStatus stores the full text and
 * updates a popup that is already open; showFullText creates the popup on first use and reuses it
 * afterwards.
 */
#include "ui/panel/statusline.h"

#include "ui/panel/statuslineaccessible.h"
#include "ui/panel/statuspopup.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace huewick::ui {

namespace {
constexpr int kPopupWidth = 300;
}

StatusLine::StatusLine(QWidget* parent) : TextLabel(QString(), parent) {
    StatusLineAccessible::install();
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
    // A hidden popup can keep its old text, as showFullText sets it again before opening.
    if (m_popup && m_popup->isVisible())
        m_popup->setText(full);
}

StatusPopup* StatusLine::popup() const {
    return m_popup && m_popup->isVisible() ? m_popup : nullptr;
}

void StatusLine::showFullText(bool fromKeyboard) {
    if (m_full.isEmpty())
        return;
    // The window owns the popup; if it is deleted, the QPointer becomes null and a new one is made
    // here.
    if (!m_popup)
        m_popup = new StatusPopup(window());
    m_popup->setText(m_full);
    m_popup->showAbove(mapTo(window(), QPoint(0, -4)), std::max(kPopupWidth, width()), fromKeyboard);
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the line before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showFullText();
    TextLabel::mouseReleaseEvent(event);
}

void StatusLine::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        showFullText(true);
        return;
    default:
        TextLabel::keyPressEvent(event);
    }
}

} // namespace huewick::ui
