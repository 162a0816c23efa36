#pragma once

#include <QKeySequenceEdit>

namespace huewick::ui {

// Records one key combination for the Sample shortcut. From the keyboard alone: focus it and
// press the keys; Escape gives back the key it had (and leaves recording), Backspace or Delete
// alone clears it. `recorded` carries each finished choice (empty: cleared).
class ShortcutRecorder : public QKeySequenceEdit {
    Q_OBJECT

  public:
    explicit ShortcutRecorder(QWidget* parent = nullptr);

    // Shows `sequence` without reporting it.
    void show(const QKeySequence& sequence);

  signals:
    void recorded(const QKeySequence& sequence);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    QKeySequence m_before;
};

} // namespace huewick::ui
