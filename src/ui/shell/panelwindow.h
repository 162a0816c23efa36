#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QScreen;

namespace huewick {

class DesktopClickWatch;
class HuewickModel;
class HuewickView;

// The panel's window. As a tray panel: frameless, no taskbar entry, placed under the tray icon
// (or near the pointer on X11, or at the top right on Wayland), hidden on Escape and when it loses
// focus or on a press outside it on the bare desktop. As a plain window (no tray on this desktop): an
// ordinary fixed-size window titled Huewick.
class PanelWindow : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { trayPanel, plainWindow };

    // Where the tray was when the panel was asked for: the icon's geometry (known with XEmbed
    // trays) and the pointer at the moment of the tray's activation (known on X11).
    struct Anchor {
        QRect icon;
        std::optional<QPoint> pointer;
    };

    PanelWindow(HuewickModel* model, Kind kind, QWidget* parent = nullptr);

    HuewickView* view() const { return m_view; }

    // Shows the panel next to `anchor` (under the icon, else at the pointer it holds, else at the
    // top right), out of taskbars and pagers, and gives it focus; a minimised plain window comes
    // back. `activationToken` is the launch's startup id or activation token, when a launch asked
    // for the panel.
    void showPanel(const Anchor& anchor = {}, const QString& activationToken = {});
    // Shows it when hidden, hides it when shown; a click on the tray icon that just took the focus
    // away (and so hid the panel) does not bring it straight back.
    void toggle(const Anchor& anchor = {});

    // Where a panel of `size` goes for an icon at `anchor` (may be empty) with the pointer at
    // `pointer` (when known), inside `available`.
    static QRect placement(QSize size, const QRect& anchor, const std::optional<QPoint>& pointer,
                           const QRect& available);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void hideIfInactive();
    // A press somewhere on the desktop: hides the panel when it was on the bare desktop (a window
    // manager that keeps the focus where it is on such a click would otherwise leave it open).
    void onDesktopPress();
    // As tall as `screen`'s available area allows (up to the panel's height), the width unchanged.
    void fitToScreen(QScreen* screen);
    // A plain window's frame (title bar included) inside its screen's available area.
    void keepFrameOnScreen();
    // A tray panel that the window manager moved off the place it was given (i3 puts a floating
    // window's client below the title bar it would have, frameless or not) is asked again, its
    // request less that shift, when the shift took it off the work area or over its icon.
    void keepPlacedWhereAsked();

    HuewickModel* m_model;
    HuewickView* m_view;
    Kind m_kind;
    QElapsedTimer m_sinceAutoHide;
    bool m_followsScreen = false;
    // Where the tray panel was last placed, and for what; a shift by the window manager is
    // undone this many times per show at most.
    QRect m_placed;
    Anchor m_placedFor;
    QPoint m_asked;
    int m_corrections = 0;
    DesktopClickWatch* m_clickWatch = nullptr; // a tray panel's, on while it shows
};

} // namespace huewick
