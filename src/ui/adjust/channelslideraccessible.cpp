/*
 * Presents a channel slider to assistive tools as a slider with a name, a value text and a
 * settable number. Qt asks the installed factory for an interface, and each query is then answered
 * from the slider's channel and its adjustment, so no value is stored here that could go stale.
 */
#include "ui/adjust/channelslideraccessible.h"

#include "model/oklchadjustment.h"
#include "ui/adjust/channelslider.h"

namespace huewick {
namespace {

// Qt offers other objects to this factory too; a null result leaves them to the remaining
// factories.
QAccessibleInterface* channelSliderAccessible(const QString&, QObject* object) {
    if (auto* slider = qobject_cast<ChannelSlider*>(object))
        return new ChannelSliderAccessible(slider);
    return nullptr;
}

} // namespace

ChannelSliderAccessible::ChannelSliderAccessible(ChannelSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

void ChannelSliderAccessible::install() {
    // Each slider's constructor calls this, and the static initializer runs once, so the factory
    // is registered a single time.
    static const bool installed = [] {
        QAccessible::installFactory(channelSliderAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

ChannelSlider* ChannelSliderAccessible::slider() const {
    // The cast holds because the constructor accepts nothing but a ChannelSlider.
    return static_cast<ChannelSlider*>(widget());
}

QAccessible::Role ChannelSliderAccessible::role() const {
    return QAccessible::Slider;
}

QString ChannelSliderAccessible::text(QAccessible::Text t) const {
    const OklchChannel channel = slider()->channel();
    switch (t) {
    case QAccessible::Name:
        return OklchAdjustment::channelName(channel);
    case QAccessible::Value:
        return slider()->adjustment().valueText(channel);
    case QAccessible::Description: {
        // The value with its unit: the desktop's accessibility bus has no value text of its own.
        const QString value = slider()->adjustment().valueText(channel);
        // Only the chroma slider is given a tooltip by its constructor; without one the
        // description is the bare value text.
        return slider()->toolTip().isEmpty() ? value : value + QStringLiteral(". ") + slider()->toolTip();
    }
    default:
        return QAccessibleWidget::text(t);
    }
}

void* ChannelSliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast to the second base class must happen before the pointer becomes void, since that
    // base lies at a different address within the object.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant ChannelSliderAccessible::currentValue() const {
    return slider()->adjustment().shownValue(slider()->channel());
}

void ChannelSliderAccessible::setCurrentValue(const QVariant& value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    // A value that does not convert to a number leaves the adjustment as it was.
    if (ok)
        slider()->adjustment().setShownValue(slider()->channel(), v);
}

QVariant ChannelSliderAccessible::maximumValue() const {
    return OklchAdjustment::shownMaximum(slider()->channel());
}

QVariant ChannelSliderAccessible::minimumValue() const {
    return 0.0;
}

QVariant ChannelSliderAccessible::minimumStepSize() const {
    return OklchAdjustment::shownUnit(slider()->channel());
}

} // namespace huewick
