#pragma once

#include "model/globalshortcutbinding.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <vector>

namespace huewick {

// The Sample shortcut on an X11 desktop: a passive grab of the key on the root window, with every
// combination of Num Lock and Caps Lock, so it reaches us whichever window has the keyboard. Not
// on XWayland, whose server sees only the keys of X programs: there, and off X11, it answers
// "unsupported" with the command to bind by hand.
class X11ShortcutGrab : public GlobalShortcutBinding, public QAbstractNativeEventFilter {
  public:
    X11ShortcutGrab();
    ~X11ShortcutGrab() override;

    State bind(const QString& shortcut) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // The text Settings shows where no binding is possible.
    static QString bindByHandMessage();

  private:
    void ungrab();

    std::uint8_t m_keycode = 0;
    std::uint16_t m_modifiers = 0;
    bool m_installed = false;
};

} // namespace huewick
