#pragma once

#include "ui/widgets/textlabel.h"

#include <QPointer>

namespace huewick::ui {

class StatusPopup;

// The footer's one-line status. A longer text is cut with "…"; a click on the line, or Enter,
// Return or Space while it has the keyboard, shows the whole text in a popup that wraps, can be
// selected and copied. To screen readers it is a button "Status" whose Press opens the popup, its
// description the plain text.
class StatusLine : public TextLabel {
    Q_OBJECT

  public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The line shows `status`; the popup and screen readers get `full` (the status, and a reason
    // behind it when there is one).
    void setStatus(const QString& status, const QString& full);
    const QString& fullText() const { return m_full; }
    // Shows the whole text above the line (nothing for an empty status).
    void showFullText(bool fromKeyboard = false);
    // The popup while it shows, else null.
    StatusPopup* popup() const;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString m_full;
    QPointer<StatusPopup> m_popup;
};

} // namespace huewick::ui
