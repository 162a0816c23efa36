#pragma once

#include <QFrame>

class QLabel;

namespace huewick::ui {

class PanelButton;

// A small popup with the whole of a text: wrapped, selectable with the mouse and the keyboard,
// and a "Copy" button that puts it on the clipboard as plain text. It closes on Escape and on a
// click outside it.
class StatusPopup : public QFrame {
    Q_OBJECT

  public:
    explicit StatusPopup(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    // Shows it with its bottom left corner at `anchor` (global), inside the anchor's screen.
    void showAbove(const QPoint& anchor, int width);

    PanelButton* copyButton() const { return m_copy; }

  private:
    QLabel* m_text;
    PanelButton* m_copy;
};

} // namespace huewick::ui
