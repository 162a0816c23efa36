/*
 * Gives scroll areas a common look and keeps keyboard-focused controls in view. Each follower
 * filters the events of the whole application, picks out focus gained by keyboard or by code
 * inside its own area, and hands that widget to a callback that does the scrolling.
 */
#include "ui/widgets/scrollsetup.h"

#include "ui/widgets/swatchcell.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace huewick::ui {

namespace {

// Watches every focus change for the one scroll area it belongs to.
class FocusFollower : public QObject {
  public:
    FocusFollower(QAbstractScrollArea* area, std::function<void(QWidget*)> reveal)
        : QObject(area), m_area(area), m_reveal(std::move(reveal)) {
        // A focus event goes to the focused widget, not to its ancestors, so a filter on the area
        // alone would miss it. Being the area's child, the follower is deleted with it.
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // OtherFocusReason is also what setFocus() uses by default, so focus moved by code is
        // followed too. Window activation and closing popups are left out along with clicks.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason && reason != Qt::OtherFocusReason)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (m_area->viewport()->isAncestorOf(widget))
            m_reveal(widget);
        // The event is only observed: returning true would keep the focus from reaching the
        // widget.
        return false;
    }

  private:
    QAbstractScrollArea* m_area;
    std::function<void(QWidget*)> m_reveal;
};

} // namespace

void setUpScrollArea(QAbstractScrollArea* area) {
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setBackgroundRole(QPalette::Window);
    area->viewport()->setBackgroundRole(QPalette::Window);
    area->viewport()->setAutoFillBackground(false);
    area->setFocusPolicy(Qt::NoFocus);
    area->verticalScrollBar()->setSingleStep(24);
    if (auto* scroll = qobject_cast<QScrollArea*>(area)) {
        scroll->setWidgetResizable(true);
        revealKeyboardFocus(scroll, [scroll](QWidget* focused) {
            // A swatch with its name and hex text below it.
            QWidget* shown =
                qobject_cast<SwatchCell*>(focused->parentWidget()) ? focused->parentWidget() : focused;
            scroll->ensureWidgetVisible(shown, 0, kFocusMargin);
        });
    }
}

void revealKeyboardFocus(QAbstractScrollArea* area, std::function<void(QWidget* focused)> reveal) {
    new FocusFollower(area, std::move(reveal));
}

} // namespace huewick::ui
