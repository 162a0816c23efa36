/*
 * Keeps decorative widgets out of what screen readers are told, by way of two dynamic properties
 * and one accessible factory. makeDecorative tags the widget and its parent; when Qt later asks
 * for an interface, the factory reads the tags and answers with a hidden interface for the first
 * and a filtered child list for the second.
 */
#include "ui/decorative.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace huewick::ui {

namespace {

constexpr const char* kDecorative = "huewickDecorative";
constexpr const char* kHoldsDecoration = "huewickHoldsDecoration";

bool isDecorative(QObject* object) {
    return object && object->property(kDecorative).toBool();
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
        // The search compares pointers only. Decoration is not in the list, so it gives -1.
        return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

  private:
    // Built anew on each call, so the count, the indexes and the children come from the same
    // filter. With a label, a decorative mark and a button, the count is 2 and the button has
    // index 1, not 2.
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
    // Tested first, so decoration that itself holds decoration is hidden as a whole. Null at the
    // end leaves an untagged widget to Qt's other factories.
    if (isDecorative(widget))
        return new HiddenAccessible(widget);
    if (widget->property(kHoldsDecoration).toBool())
        return new WithoutDecoration(widget);
    return nullptr;
}

} // namespace

void makeDecorative(QWidget* widget) {
    // The static's initializer runs once, so the factory is installed a single time however many
    // widgets are marked.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(decorativeAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(kDecorative, true);
    // The parent is tagged as it is now: a widget must be placed in its parent before this call,
    // or the parent goes on listing it.
    if (QWidget* parent = widget->parentWidget())
        parent->setProperty(kHoldsDecoration, true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAccessibleName(QString());
}

} // namespace huewick::ui
