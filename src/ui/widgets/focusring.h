#pragma once

#include <QFocusFrame>
#include <QPointer>

namespace huewick::ui {

// The keyboard focus indicator of a panel: a two-tone ring drawn outside the focused control (a
// 2-point band in the text colour, and inside it a 2-point band in the window colour that keeps
// it apart from the control), so it shows on every swatch colour, light or dark, and covers
// nothing of the control. Shown while the keyboard (Tab, Shift+Tab, arrows, a shortcut) put the
// focus on a control inside the panel, not after a click.
// A QFocusFrame only so that screen readers do not list it (Qt leaves focus frames out of the
// accessible tree); it places itself, since a focus frame would sit in the control's own parent,
// which clips a ring around a swatch as wide as its cell.
class FocusRing : public QFocusFrame {
    Q_OBJECT

  public:
    // One ring for every focusable control below `root` (the panel, a popup of it).
    static FocusRing* install(QWidget* root);

    // The control the ring is around now, else null.
    QWidget* target() const { return m_target; }

    // How far the ring reaches outside the control, and the width of its text-coloured band.
    static constexpr int kReach = 4;
    static constexpr int kBand = 2;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    explicit FocusRing(QWidget* root);
    void follow(QWidget* target);
    void place();

    QPointer<QWidget> m_root;
    QPointer<QWidget> m_target;
    QPointer<QWidget> m_keyboardTarget; // the last control the keyboard focused
};

} // namespace huewick::ui
