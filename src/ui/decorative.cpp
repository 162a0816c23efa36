#include "ui/decorative.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace huewick::ui {

namespace {

constexpr const char* kDecorative = "huewickDecorative";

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

QAccessibleInterface* decorativeAccessible(const QString&, QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->property(kDecorative).toBool())
        return new HiddenAccessible(widget);
    return nullptr;
}

} // namespace

void makeDecorative(QWidget* widget) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(decorativeAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    widget->setProperty(kDecorative, true);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAccessibleName(QString());
}

} // namespace huewick::ui
