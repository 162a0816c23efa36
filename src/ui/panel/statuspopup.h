#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

namespace huewick::ui {

class PanelButton;

// A small popup with the whole of a text, inside the panel's window: wrapped, selectable with the
// mouse, and a "Copy" button that puts it on the clipboard as plain text and takes the keyboard
// while it shows. A dialog named "Status" to screen readers (its description the text), with the
// text and its Copy button inside. It closes on Escape, on a click outside it and when the panel
// loses the keyboard; the keyboard goes back to where it was.
class StatusPopup : public QFrame {
    Q_OBJECT

  public:
    explicit StatusPopup(QWidget* window);

    void setText(const QString& text);
    QString text() const;
    // Shows it with its bottom left corner at `anchor` (in the window), inside the window, at
    // least `width` wide where the window has room. Opened from the keyboard, its Copy button
    // shows the focus ring, and so does what gets the keyboard back when it closes.
    void showAbove(const QPoint& anchor, int width, bool fromKeyboard = false);

    PanelButton* copyButton() const { return m_copy; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLabel* m_text;
    PanelButton* m_copy;
    QPointer<QWidget> m_returnFocus;
    bool m_fromKeyboard = false;
};

} // namespace huewick::ui
