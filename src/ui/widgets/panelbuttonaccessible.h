#pragma once

#include <QAccessibleWidget>

namespace huewick::ui {

class PanelButton;

// What screen readers see of a panel button: a push button (a menu button when it opens a menu)
// or, for a segment of the workspace picker, a page tab that is selected while it is the chosen
// one ("Studio, tab, 1 of 3, selected"), never a check box. Its name is its accessible name or
// its title; its description its own, else its tooltip unless that only repeats the name. Press
// clicks it.
class PanelButtonAccessible : public QAccessibleWidget {
  public:
    explicit PanelButtonAccessible(PanelButton* button);

    // Makes every panel button use this interface; called before the first one is asked for it.
    static void install();

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    PanelButton* button() const;
};

} // namespace huewick::ui
