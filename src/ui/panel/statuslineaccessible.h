#pragma once

#include <QAccessibleWidget>

namespace huewick::ui {

class StatusLine;

// What screen readers see of the footer's status line: a button named "Status" whose
// description is the plain status text, and whose Press action opens the popup with the whole
// text, as a click or Enter does.
class StatusLineAccessible : public QAccessibleWidget {
  public:
    explicit StatusLineAccessible(StatusLine* line);

    // Makes every status line use this interface; called before the first one is asked for it.
    static void install();

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

  private:
    StatusLine* line() const;
};

} // namespace huewick::ui
