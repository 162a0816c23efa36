#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace huewick {

class ChannelSlider;

// What screen readers see of a channel slider: a slider named after its channel ("Lightness"),
// its value text as the field shows it ("54.17 %", also its description, which the desktop's
// accessibility bus carries), and its value in the field's units, which an assistive tool may
// also set.
class ChannelSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ChannelSliderAccessible(ChannelSlider* slider);

    // Makes every channel slider use this interface; called before the first one is asked for it.
    static void install();

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  private:
    ChannelSlider* slider() const;
};

} // namespace huewick
