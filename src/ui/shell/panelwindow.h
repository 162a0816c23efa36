#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

class QScreen;

namespace huewick {

class HuewickModel;
class HuewickView;

// The panel's window. As a tray panel: frameless, no taskbar entry, placed under the tray icon
// (or near the pointer on X11, or at the top right on Wayland), hidden on Escape and when it loses
// focus. As a plain window (no tray on this desktop): an ordinary fixed-size window titled Huewick.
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

  private:
    void hideIfInactive();
    // As tall as `screen`'s available area allows (up to the panel's height), the width unchanged.
    void fitToScreen(QScreen* screen);
    // A plain window's frame (title bar included) inside its screen's available area.
    void keepFrameOnScreen();

    HuewickModel* m_model;
    HuewickView* m_view;
    Kind m_kind;
    QElapsedTimer m_sinceAutoHide;
    bool m_followsScreen = false;
};

} // namespace huewick
