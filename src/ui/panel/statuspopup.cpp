#include "ui/panel/statuspopup.h"

#include "ui/widgets/panelbutton.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace huewick::ui {

namespace {
constexpr int kPadding = 12;
constexpr int kSpacing = 8;
constexpr int kWindowMargin = 8;

// To screen readers the popup is a dialog, so they announce it, its name and its text as it opens.
QAccessibleInterface* statusPopupAccessible(const QString&, QObject* object) {
    if (auto* popup = qobject_cast<StatusPopup*>(object))
        return new QAccessibleWidget(popup, QAccessible::Dialog);
    return nullptr;
}
} // namespace

StatusPopup::StatusPopup(QWidget* window) : QFrame(window) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(statusPopupAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Not a Qt::Popup window: screen readers do not see those, and a window of its own would take
    // the keyboard from a tray panel, which hides then.
    setObjectName(QStringLiteral("statusPopup"));
    setAccessibleName(QStringLiteral("Status"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("statusFullText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // Selectable with the mouse; the keyboard copies with the button, so no caret shows in a text
    // that cannot be edited.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setFont(ui::font(11));
    layout->addWidget(m_text);
    m_copy = new PanelButton(PanelButton::Kind::bordered, QStringLiteral("Copy"), this);
    m_copy->setObjectName(QStringLiteral("statusCopy"));
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    m_copy->setAccessibleName(QStringLiteral("Copy status"));
    m_copy->setAccessibleDescription(QStringLiteral("Copy the whole status text"));
    layout->addWidget(m_copy, 0, Qt::AlignRight);
    // Plain text, as any selectable text copies: this is not a colour copy.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_text->text());
        close();
    });
    hide();
}

void StatusPopup::setText(const QString& text) {
    m_text->setText(text);
    setAccessibleDescription(text);
    if (isVisible())
        showAbove(geometry().bottomLeft() + QPoint(0, 1), width());
}

QString StatusPopup::text() const {
    return m_text->text();
}

void StatusPopup::showAbove(const QPoint& anchor, int width, bool fromKeyboard) {
    QWidget* window = parentWidget();
    const QRect area = window->rect().adjusted(kWindowMargin, kWindowMargin, -kWindowMargin, -kWindowMargin);
    width = std::min(width, area.width());
    setFixedWidth(width);
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setFixedHeight(std::min(height, area.height()));
    QRect frame(QPoint(anchor.x(), anchor.y() - this->height()), size());
    frame.moveLeft(
        std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
    frame.moveTop(
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    move(frame.topLeft());
    if (isVisible())
        return;
    m_returnFocus = QApplication::focusWidget();
    m_fromKeyboard = fromKeyboard;
    show();
    raise();
    qApp->installEventFilter(this);
    m_copy->setFocus(fromKeyboard ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

void StatusPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool StatusPopup::event(QEvent* event) {
    // Escape closes the popup, not the panel around it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

bool StatusPopup::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A press anywhere outside it closes it (and still does what it does there).
        if (watched->isWidgetType() && !isAncestorOf(static_cast<QWidget*>(watched)) && watched != this)
            close();
        break;
    case QEvent::WindowDeactivate:
        if (watched == window())
            close();
        break;
    default:
        break;
    }
    return false;
}

void StatusPopup::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QFrame::hideEvent(event);
    QWidget* focused = QApplication::focusWidget();
    if (m_returnFocus && (!focused || isAncestorOf(focused)))
        m_returnFocus->setFocus(m_fromKeyboard ? Qt::OtherFocusReason : Qt::MouseFocusReason);
}

} // namespace huewick::ui
