/*
 * Lays a titled page over the top of another widget and keeps it fitted there while it is visible.
 * Its geometry is worked out afresh when the page is shown, when the area is resized (seen through
 * an event filter) and when the page's own layout changes. Done and Escape just emit
 * doneRequested: the page stays up until hideAgain is called.
 */
#include "ui/panel/panelpage.h"

#include "ui/widgets/panelbutton.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace huewick {

PanelPage::PanelPage(const QString& title, QWidget* area, Cover cover)
    : QWidget(area), m_area(area), m_cover(cover) {
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, 10, ui::kPanelInset, 12);
    layout->setSpacing(8);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    m_title = new ui::TextLabel(title, this);
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setFont(ui::font(13, QFont::DemiBold));
    titleRow->addWidget(m_title, 1);
    m_done = new ui::PanelButton(ui::PanelButton::Kind::bordered, QStringLiteral("Done"), this);
    m_done->setObjectName(QStringLiteral("pageDoneButton"));
    m_done->setToolTip(QStringLiteral("Close (Escape)"));
    titleRow->addWidget(m_done);
    layout->addLayout(titleRow);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(6);
    layout->addLayout(m_content);
    if (cover == Cover::wholeArea)
        layout->addStretch(1);

    connect(m_done, &QPushButton::clicked, this, &PanelPage::doneRequested);
    // Being a child does not make the page follow the area's size, so it watches the area's events
    // instead.
    area->installEventFilter(this);
    // An explicit hide keeps Qt from showing the page together with its parent.
    hide();
}

void PanelPage::place() {
    // A content page is capped by the area: a size hint of 300 gives 300 in an area 500 high, but
    // 200 in one 200 high.
    const int height =
        m_cover == Cover::wholeArea ? m_area->height() : std::min(sizeHint().height(), m_area->height());
    setGeometry(0, 0, m_area->width(), height);
}

void PanelPage::showOver(QWidget* focus) {
    // The handlers for resizes and layout changes skip a hidden page, so its geometry may be stale
    // by now.
    place();
    show();
    raise();
    if (!focus)
        focus = nextInFocusChain();
    // The focus chain runs through the whole window, so the widget after the page may lie outside
    // it. This test leaves the focus alone then.
    if (focus && isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
}

void PanelPage::hideAgain(QWidget* returnTo) {
    // Read before hide(), which can move the focus off the page's widgets.
    const bool hadFocus = isAncestorOf(QWidget::focusWidget());
    hide();
    if (hadFocus && returnTo)
        returnTo->setFocus(Qt::OtherFocusReason);
}

bool PanelPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_area && event->type() == QEvent::Resize && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

bool PanelPage::event(QEvent* event) {
    // Escape closes the page, not the panel: the panel window also listens for it.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Escape as an ordinary key press, which
        // keyPressEvent turns into doneRequested.
        event->accept();
        return true;
    }
    // No outer layout manages the page, so it has to resize itself when its content needs more or
    // less room.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return QWidget::event(event);
}

void PanelPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit doneRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelPage::paintEvent(QPaintEvent*) {
    // The line that parts the page from the workspace beneath it.
    if (m_cover == Cover::wholeArea)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), ui::separatorColor(palette()));
}

} // namespace huewick
