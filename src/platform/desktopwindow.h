#pragma once

#include <QString>

class QWidget;
struct xcb_connection_t;

namespace huewick {

// What a window manager needs to be told about our top-level windows beyond Qt's flags.
class DesktopWindow {
  public:
    // Keeps `window` out of taskbars and pagers (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER on X11;
    // Qt's Tool type alone leaves a taskbar button in Xfce's and LXQt's taskbars). Call it before
    // each show: the window manager drops the state when the window is hidden. Elsewhere a no-op.
    static void keepOutOfTaskbar(QWidget* window);

    // Shows `window`, de-iconifies, raises and focuses it for a launch that carried
    // `activationToken` (its DESKTOP_STARTUP_ID on X11, XDG_ACTIVATION_TOKEN on Wayland; may be
    // empty). On X11 the launch's startup notification is also ended.
    static void bringToFront(QWidget* window, const QString& activationToken);

    // The activation token of this launch, read from the environment (before Qt consumes it).
    static QString launchActivationToken();

    // The application's connection to its X server; null when Qt does not run on X11.
    static xcb_connection_t* x11Connection();

    // Whether the application runs on XWayland: an X server inside a Wayland desktop that sees
    // only its own windows and keys. Its XWAYLAND extension says so (Xwayland 23.1 and later), and
    // before that its screens' names (XWAYLAND0, …). A nested Xephyr or Xvfb started from a
    // Wayland session is an ordinary X server. False off X11.
    static bool onXWayland();
};

} // namespace huewick
