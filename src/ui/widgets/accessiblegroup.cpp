/*
 * Keeps a set of widgets registered as groups and installs one accessibility factory that gives
 * them the Grouping role.
 */
#include "ui/widgets/accessiblegroup.h"

#include "platform/draggablecolorview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QString>
#include <QWidget>

namespace huewick::ui {

namespace {

QSet<const QObject*>& groups() {
    static QSet<const QObject*> set;
    return set;
}

// Returning null for other objects leaves them to Qt's remaining factories.
QAccessibleInterface* groupAccessible(const QString&, QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object); widget && groups().contains(widget))
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    return nullptr;
}

} // namespace

void makeAccessibleGroup(QWidget* widget, const QString& name) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(groupAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    // Calling again for the same widget only renames it. Removal on destruction keeps a later
    // object at the same address from being taken for a group.
    if (!groups().contains(widget)) {
        groups().insert(widget);
        QObject::connect(widget, &QObject::destroyed, [](QObject* gone) { groups().remove(gone); });
    }
    widget->setAccessibleName(name);
}

QString swatchDescriptionIn(const QString& group) {
    return QStringLiteral("In ") + group + QStringLiteral(". ") + DraggableColorView::copyDescription();
}

} // namespace huewick::ui
