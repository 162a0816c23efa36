#include "ui/panel/statuspopup.h"

#include "ui/widgets/panelbutton.h"
#include "ui/widgets/uistyle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace huewick::ui {

namespace {
constexpr int kPadding = 12;
constexpr int kSpacing = 8;
} // namespace

StatusPopup::StatusPopup(QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("statusPopup"));
    setAccessibleName(QStringLiteral("Status"));
    setFrameShape(QFrame::StyledPanel);
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kSpacing);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("statusFullText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setFocusPolicy(Qt::StrongFocus);
    m_text->setFont(ui::font(11));
    layout->addWidget(m_text);
    m_copy = new PanelButton(PanelButton::Kind::bordered, QStringLiteral("Copy"), this);
    m_copy->setObjectName(QStringLiteral("statusCopy"));
    m_copy->setSymbol(QStringLiteral("doc.on.doc"));
    m_copy->setAccessibleName(QStringLiteral("Copy status"));
    layout->addWidget(m_copy, 0, Qt::AlignRight);
    // Plain text, as any selectable text copies: this is not a colour copy.
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_text->text());
        close();
    });
}

void StatusPopup::setText(const QString& text) {
    m_text->setText(text);
    m_text->setAccessibleDescription(text);
}

QString StatusPopup::text() const {
    return m_text->text();
}

void StatusPopup::showAbove(const QPoint& anchor, int width) {
    setFixedWidth(width);
    setFixedHeight(heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    QRect frame(QPoint(anchor.x(), anchor.y() - height()), size());
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        frame.moveLeft(
            std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(
            std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
    show();
    raise();
    activateWindow();
    m_text->setFocus(Qt::PopupFocusReason);
}

} // namespace huewick::ui
