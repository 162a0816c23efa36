#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QScreen;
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

    // Where a window of ours may go on `screen`, in logical pixels: the screen's available area
    // (the screen less its panels and docks), made sure to hold whole device pixels. On X11
    // where the window manager publishes no _NET_WORKAREA (i3), the docks' struts are taken off
    // the screen here; Qt would give the whole screen.
    static QRect workArea(QScreen* screen);

    // _NET_WM_STRUT_PARTIAL: the widths reserved at the root window's left, right, top and bottom
    // edges, then the start and end of each along its edge (left y, right y, top x, bottom x).
    using Strut = std::array<uint32_t, 12>;
    // `screen` (device pixels) less the parts of `struts` that cover it, on a root window of
    // `root` size; the result is what is left after cutting each covered edge.
    static QRect screenLessStruts(const QRect& screen, QSize root, const std::vector<Strut>& struts);

    // The largest logical rectangle whose every window, placed in whole logical pixels, lies in
    // the device pixels of `device` on a screen whose device origin is `origin` (Qt keeps a
    // screen's origin in device pixels) at `scale` device pixels per logical one. Qt rounds
    // positions and sizes each, so a logical rectangle times the scale can end a device pixel past
    // the screen (448 logical at x 619 at 1.5 ends at device 1601).
    static QRect logicalInside(const QRect& device, QPoint origin, qreal scale);
    // The device pixels that surely belong to the area Qt describes as `logical` at `scale`: Qt
    // rounded the device area's edges into it, so up to half a logical pixel may be missing.
    static QRect deviceWithin(const QRect& logical, QPoint origin, qreal scale);

    // Where `window`'s client area is on the X server, in device pixels of the whole desktop, as
    // the server says: a window manager that sends no configure event of its own leaves Qt
    // believing it at 0,0. Absent off X11.
    static std::optional<QPoint> serverPosition(QWidget* window);

    // The application's connection to its X server; null when Qt does not run on X11.
    static xcb_connection_t* x11Connection();

    // Whether the application runs on XWayland: an X server inside a Wayland desktop that sees
    // only its own windows and keys. Its XWAYLAND extension says so (Xwayland 23.1 and later), and
    // before that its screens' names (XWAYLAND0, …). A nested Xephyr or Xvfb started from a
    // Wayland session is an ordinary X server. False off X11.
    static bool onXWayland();
};

} // namespace huewick
