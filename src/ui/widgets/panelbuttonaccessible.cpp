/*
 * Bridges panel buttons to Qt's accessibility layer. A factory registered with QAccessible wraps a
 * PanelButton when an interface is asked for, and the wrapper reads each answer from the button at
 * the time of the query, so it holds no copy that could go stale. The button's kind decides which
 * role and which state flags are reported.
 */
#include "ui/widgets/panelbuttonaccessible.h"

#include "ui/widgets/panelbutton.h"

namespace huewick::ui {

namespace {

// Null for an object of another class lets Qt go on to its other factories.
QAccessibleInterface* panelButtonAccessible(const QString&, QObject* object) {
    if (auto* button = qobject_cast<PanelButton*>(object))
        return new PanelButtonAccessible(button);
    return nullptr;
}

} // namespace

PanelButtonAccessible::PanelButtonAccessible(PanelButton* button) : QAccessibleWidget(button) {}

void PanelButtonAccessible::install() {
    // Each PanelButton constructor calls install(), but a static's initializer runs once, so the
    // factory is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(panelButtonAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

PanelButton* PanelButtonAccessible::button() const {
    // The cast holds because the constructor accepts nothing but a PanelButton.
    return static_cast<PanelButton*>(widget());
}

QAccessible::Role PanelButtonAccessible::role() const {
    if (button()->kind() == PanelButton::Kind::segment)
        return QAccessible::PageTab;
    return button()->menu() ? QAccessible::ButtonMenu : QAccessible::Button;
}

QAccessible::State PanelButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->kind() == PanelButton::Kind::segment) {
        state.selectable = true;
        state.selected = button()->isChecked();
    } else {
        state.pressed = button()->isDown();
        state.hasPopup = button()->menu() != nullptr;
    }
    return state;
}

QString PanelButtonAccessible::text(QAccessible::Text t) const {
    switch (t) {
    case QAccessible::Name: {
        const QString name = button()->accessibleName();
        return name.isEmpty() ? button()->text() : name;
    }
    case QAccessible::Description: {
        QString description = button()->accessibleDescription();
        if (!description.isEmpty())
            return description;
        const QString tip = button()->toolTip();
        // Compares with the resolved name, not the bare title: with accessible name "Copy", title
        // "C" and tooltip "Copy", the description is empty.
        return tip == text(QAccessible::Name) ? QString() : tip;
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

QStringList PanelButtonAccessible::actionNames() const {
    if (!button()->isEnabled())
        return QAccessibleWidget::actionNames();
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void PanelButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && button()->isEnabled()) {
        button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

} // namespace huewick::ui
