#include "ui/widgets/decorative.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace huewick::ui {

namespace {

// The decorative widgets, and the widgets that hold one. Qt asks the factory below about every
// widget it shows or renames, so these are hash lookups, not property lookups by name.
QSet<const QObject*>& decorations() {
    static QSet<const QObject*> set;
    return set;
}
QSet<const QObject*>& holders() {
    static QSet<const QObject*> set;
    return set;
}

void keep(QSet<const QObject*>& set, QObject* object) {
    if (set.contains(object))
        return;
    set.insert(object);
    QObject::connect(object, &QObject::destroyed, [&set](QObject* gone) { set.remove(gone); });
}

bool isDecorative(QObject* object) {
    return object && decorations().contains(object);
}

// Decoration itself, should anything ask for it: no role, no name, not shown.
class HiddenAccessible : public QAccessibleWidget {
  public:
    explicit HiddenAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// A widget that holds decoration lists its other children only, so the decoration is not in the
// tree at all.
class WithoutDecoration : public QAccessibleWidget {
  public:
    explicit WithoutDecoration(QWidget* widget) : QAccessibleWidget(widget) {}
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QAccessibleInterface*> all = children();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

  private:
    QList<QAccessibleInterface*> children() const {
        QList<QAccessibleInterface*> kept;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i)
            if (QAccessibleInterface* child = QAccessibleWidget::child(i);
                child && !isDecorative(child->object()))
                kept << child;
        return kept;
    }
};

QAccessibleInterface* decorativeAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (isDecorative(widget))
        return new HiddenAccessible(widget);
    if (holders().contains(widget))
        return new WithoutDecoration(widget);
    return nullptr;
}

} // namespace

void makeDecorative(QWidget* widget) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(decorativeAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    keep(decorations(), widget);
    if (QWidget* parent = widget->parentWidget())
        keep(holders(), parent);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAccessibleName(QString());
}

} // namespace huewick::ui
