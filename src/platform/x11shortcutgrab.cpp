/*
 * Turns a shortcut's text into an X keycode and modifier mask, grabs that key on the root window,
 * and recognises its presses among the application's native events. bind() releases the earlier
 * grab first, so any outcome other than bound leaves no key held. m_keycode and m_modifiers link
 * the three stages: bind() sets them, ungrab() releases exactly what they describe, and
 * nativeEventFilter() compares each press with them. A keycode of 0 means that nothing is grabbed.
 */
#include "platform/x11shortcutgrab.h"

#include "platform/desktopwindow.h"

#include <QGuiApplication>
#include <QKeySequence>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace huewick {
namespace {

// X's modifier masks.
constexpr std::uint16_t kShift = XCB_MOD_MASK_SHIFT;
constexpr std::uint16_t kLock = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kControl = XCB_MOD_MASK_CONTROL;
// X fixes the meaning of Shift, Lock and Control only; Alt, Num Lock and Super are taken at their
// customary places, Mod1, Mod2 and Mod4.
constexpr std::uint16_t kAlt = XCB_MOD_MASK_1;
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::uint16_t kSuper = XCB_MOD_MASK_4;
// A grab holds for one exact set of modifiers: the same key is grabbed with Num Lock and Caps
// Lock in each of their four states.
constexpr std::array<std::uint16_t, 4> kLockStates{0, kLock, kNumLock, kLock | kNumLock};

// The X keysym of a Qt key that a shortcut may use (letters, digits, F1 to F35), or 0.
std::uint32_t keysymOf(int key) {
    // Latin keysyms equal their character codes, and the lower-case one stands for the unshifted
    // key: Key_C gives 'c', 0x63. Shift travels in the modifier mask instead.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::uint32_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::uint32_t('0' + (key - Qt::Key_0));
    // Function keys are consecutive in both numberings, so F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbeu + std::uint32_t(key - Qt::Key_F1);
    return 0;
}

// The first keycode whose keyboard mapping holds the keysym, or 0.
std::uint8_t keycodeOf(xcb_connection_t* connection, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, std::uint8_t(count)),
            nullptr),
        &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    // The reply is a flat table with perCode keysyms for each keycode. With min_keycode 8 and
    // perCode 7, a match at index 210 is row 30, so keycode 38. Every column is searched, so a
    // keysym found only on a shifted level still yields its key.
    for (int code = 0; code < count; ++code)
        for (int i = 0; i < perCode; ++i)
            if (syms[code * perCode + i] == keysym)
                return std::uint8_t(setup->min_keycode + code);
    return 0;
}

xcb_window_t rootOf(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace

X11ShortcutGrab::X11ShortcutGrab() = default;

X11ShortcutGrab::~X11ShortcutGrab() {
    ungrab();
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

QString X11ShortcutGrab::bindByHandMessage() {
    return QStringLiteral(
        "This desktop does not let programs bind keys: bind the command huewick --sample to "
        "a key in its keyboard settings");
}

void X11ShortcutGrab::ungrab() {
    xcb_connection_t* connection = DesktopWindow::x11Connection();
    // The keycode test matters beyond saving work: X reads keycode 0 in an ungrab as any key.
    if (!connection || !m_keycode)
        return;
    for (std::uint16_t lock : kLockStates)
        xcb_ungrab_key(connection, m_keycode, rootOf(connection), std::uint16_t(m_modifiers | lock));
    // xcb only queues requests; without the flush the key could stay grabbed until something else
    // is sent.
    xcb_flush(connection);
    m_keycode = 0;
    m_modifiers = 0;
}

GlobalShortcutBinding::State X11ShortcutGrab::bind(const QString& shortcut) {
    ungrab();
    if (shortcut.isEmpty())
        return {Outcome::off, QStringLiteral("Off")};
    xcb_connection_t* connection = DesktopWindow::x11Connection();
    // XWayland sees only X programs' keys: a grab there would look bound and mostly never fire.
    if (!connection || DesktopWindow::onXWayland())
        return {Outcome::unsupported, bindByHandMessage()};
    const QKeySequence sequence = QKeySequence::fromString(shortcut, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return {Outcome::unsupported, QStringLiteral("Not a shortcut: %1").arg(shortcut)};
    const QKeyCombination combination = sequence[0];
    const Qt::KeyboardModifiers qtModifiers = combination.keyboardModifiers();
    // The mask is built without the lock bits, which the grabs add. Ctrl+Shift+C gives 4 | 1 = 5,
    // and its four grabs use 5, 7, 21 and 23.
    std::uint16_t modifiers = 0;
    if (qtModifiers & Qt::ShiftModifier)
        modifiers |= kShift;
    if (qtModifiers & Qt::ControlModifier)
        modifiers |= kControl;
    if (qtModifiers & Qt::AltModifier)
        modifiers |= kAlt;
    if (qtModifiers & Qt::MetaModifier)
        modifiers |= kSuper;
    const std::uint32_t keysym = keysymOf(int(combination.key()));
    const std::uint8_t keycode = keysym ? keycodeOf(connection, keysym) : 0;
    if (!keycode)
        return {Outcome::unsupported, QStringLiteral("%1 has no key on this keyboard").arg(shortcut)};

    // A key another program has grabbed answers BadAccess: then nothing of ours stays grabbed.
    bool taken = false;
    // All four requests go out before the first check, so they do not each wait for a round trip.
    // The check loop has no early exit because every cookie's error has to be collected and freed.
    std::array<xcb_void_cookie_t, kLockStates.size()> cookies{};
    for (std::size_t i = 0; i < kLockStates.size(); ++i)
        cookies[i] =
            xcb_grab_key_checked(connection, 1, rootOf(connection), std::uint16_t(modifiers | kLockStates[i]),
                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    for (xcb_void_cookie_t cookie : cookies)
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            taken = true;
            std::free(error);
        }
    // Stored before the result is looked at, because ungrab() needs them to release those of the
    // four grabs that succeeded.
    m_keycode = keycode;
    m_modifiers = modifiers;
    if (taken) {
        ungrab();
        return {
            Outcome::taken,
            QStringLiteral("%1 is taken by another program: choose another key").arg(sequence.toString())};
    }
    // Installed once and kept across later binds; while nothing is bound the filter returns at its
    // first test.
    if (!m_installed && QCoreApplication::instance()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_installed = true;
    }
    return {Outcome::bound, sequence.toString(QKeySequence::NativeText)};
}

bool X11ShortcutGrab::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !m_keycode)
        return false;
    const auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit only marks an event sent through SendEvent; the other seven hold the type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // The low eight bits of the state are modifiers, the higher ones include mouse buttons.
    // Ctrl+Shift with Num Lock on arrives as 0x15 and becomes 0x05, which equals the stored mask.
    if (press->detail != m_keycode || (press->state & ~(kLock | kNumLock) & 0xff) != m_modifiers)
        return false;
    if (activated)
        activated();
    // Reporting the press as handled keeps Qt from also delivering it as an ordinary key event.
    return true;
}

} // namespace huewick
