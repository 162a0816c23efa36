#include "ui/adjust/fallbacknotice.h"

#include <QAccessibleWidget>

namespace huewick {
namespace {

// A notification: its text is its name, and its appearing (the showing state) is what screen
// readers announce.
class FallbackNoticeAccessible : public QAccessibleWidget {
  public:
    explicit FallbackNoticeAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const FallbackNotice*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* fallbackNoticeAccessible(const QString&, QObject* object) {
    if (auto* notice = qobject_cast<FallbackNotice*>(object))
        return new FallbackNoticeAccessible(notice);
    return nullptr;
}

} // namespace

FallbackNotice::FallbackNotice(QWidget* parent) : ui::TextLabel(QString(), parent) {
    static const bool installed = [] {
        QAccessible::installFactory(fallbackNoticeAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    hide();
}

void FallbackNotice::setNotice(const QString& text) {
    if (text == this->text() && isVisibleTo(parentWidget()) == !text.isEmpty())
        return;
    setText(text);
    setVisible(!text.isEmpty()); // showing it is what screen readers hear
}

} // namespace huewick
