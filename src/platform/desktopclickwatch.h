#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <optional>

namespace huewick {

// Tells of each mouse button press anywhere on an X11 desktop while it is on: the XInput 2 raw
// presses the X server sends to whoever asks for them on the root window. They need no grab, so
// drags, drops, menus and dialogs work as ever, and they come also where the window manager keeps
// the root window's own button presses to itself or keeps the focus where it was on a click on
// the bare desktop (fluxbox, icewm, i3, xfwm4, metacity, marco). Off X11 (or without XInput 2.2)
// it stays silent.
class DesktopClickWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    explicit DesktopClickWatch(QObject* parent = nullptr);
    ~DesktopClickWatch() override;

    // Starts or stops asking the X server for the presses (only while a panel is open).
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Whether the window under the pointer is the bare desktop: no window at all (the root), or
    // the desktop's own window or a dock (_NET_WM_WINDOW_TYPE_DESKTOP or _DOCK: a file manager's
    // desktop, a panel or bar), none of them ours. False off X11.
    static bool pointerOverDesktop();
    // Whether a mouse button is held down now, in any program (the pointer's state on the root
    // window); absent off X11, where nobody tells.
    static std::optional<bool> anyButtonHeld();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  signals:
    // A button went down somewhere (on any window, ours too); from the event loop.
    void pressed();

  private:
    bool select(bool on);

    int m_opcode = -1; // the XInput extension's major opcode, -1 when it is not there
    bool m_active = false;
};

} // namespace huewick
