/*
 * Presents the status line to assistive technology as a button and carries its press back to
 * showFullText. The factory answers for StatusLine objects and returns null for others, which
 * leaves them to Qt's remaining factories.
 */
#include "ui/panel/statuslineaccessible.h"

#include "ui/panel/statusline.h"

namespace huewick::ui {

namespace {

QAccessibleInterface* statusLineAccessible(const QString&, QObject* object) {
    if (auto* line = qobject_cast<StatusLine*>(object))
        return new StatusLineAccessible(line);
    return nullptr;
}

} // namespace

StatusLineAccessible::StatusLineAccessible(StatusLine* line) : QAccessibleWidget(line, QAccessible::Button) {}

void StatusLineAccessible::install() {
    // Each StatusLine constructor calls this, but the static's initializer runs once, so the
    // factory is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(statusLineAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

StatusLine* StatusLineAccessible::line() const {
    // The constructor takes a StatusLine, so the cast holds.
    return static_cast<StatusLine*>(widget());
}

QString StatusLineAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name:
        return line()->accessibleName();
    case QAccessible::Description:
        return line()->accessibleDescription();
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList StatusLineAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void StatusLineAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        // Counts as opening from the keyboard, so the popup's Copy button gets the focus with
        // OtherFocusReason.
        line()->showFullText(true);
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace huewick::ui
