/*
 * Answers whether the desktop can show a tray icon, first by asking the StatusNotifier watcher
 * over D-Bus and, if that gives no host, by looking for an X11 owner of the system tray selection.
 * Both checks block until they have an answer, and each failure along the way counts as no host.
 * The change callback hangs on the watcher's D-Bus signal alone, so an XEmbed tray that appears
 * later is found only by calling hostPresent() again.
 */
#include "platform/desktoptrayhostprobe.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace huewick {

namespace {
const char* const kWatcherService = "org.kde.StatusNotifierWatcher";
const char* const kWatcherPath = "/StatusNotifierWatcher";
const char* const kWatcherInterface = "org.kde.StatusNotifierWatcher";
// A watcher that does not answer within this long counts as no host; the wait looks again later.
constexpr int kPropertyTimeoutMilliseconds = 500;
} // namespace

DesktopTrayHostProbe::DesktopTrayHostProbe(QObject* parent)
    : DesktopTrayHostProbe(QDBusConnection::sessionBus(), parent) {}

DesktopTrayHostProbe::DesktopTrayHostProbe(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)) {}

bool DesktopTrayHostProbe::hostPresent() {
    return statusNotifierHostPresent() || xembedTrayPresent();
}

void DesktopTrayHostProbe::onChange(std::function<void()> changed) {
    const bool listening = bool(m_changed);
    m_changed = std::move(changed);
    // Only a change between having a callback and having none touches the bus. Swapping one
    // callback for another keeps the single subscription, so one signal still leads to one call.
    if (listening == bool(m_changed) || !m_bus.isConnected())
        return;
    const QString service = QString::fromLatin1(kWatcherService);
    const QString path = QString::fromLatin1(kWatcherPath);
    const QString interface = QString::fromLatin1(kWatcherInterface);
    const QString signal = QStringLiteral("StatusNotifierHostRegistered");
    if (m_changed)
        m_bus.connect(service, path, interface, signal, this, SLOT(notify()));
    else
        m_bus.disconnect(service, path, interface, signal, this, SLOT(notify()));
}

void DesktopTrayHostProbe::notify() {
    if (m_changed)
        m_changed();
}

bool DesktopTrayHostProbe::statusNotifierHostPresent() {
    // The name is looked up first, so the blocking call below is made only when a process owns it.
    // A failed lookup yields false as well.
    if (!m_bus.isConnected() || !m_bus.interface() ||
        !m_bus.interface()->isServiceRegistered(QString::fromLatin1(kWatcherService)).value())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kWatcherInterface) << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = m_bus.call(get, QDBus::Block, kPropertyTimeoutMilliseconds);
    // A timeout arrives here as an error message rather than a reply, so it ends as false too.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Properties.Get wraps its result in a D-Bus variant, which has to be unwrapped before the
    // bool can be read.
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool DesktopTrayHostProbe::xembedTrayPresent() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    // The tray of our own screen: the one DISPLAY names (":0.1" is screen 1).
    int display = 0;
    int screen = 0;
    // xcb_parse_display returns zero on failure, and a null name makes it read DISPLAY. On success
    // the caller owns the host string.
    if (char* host = nullptr; xcb_parse_display(nullptr, &host, &display, &screen) != 0)
        std::free(host);
    else
        screen = 0;
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    // The 1 asks for the atom only if it already exists, so probing creates nothing on the server;
    // an unknown name comes back as XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.c_str()), nullptr);
    if (!atom)
        return false;
    bool present = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        present = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    std::free(atom);
    return present;
}

} // namespace huewick
