#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QApplication;

namespace huewick::test {

// The one QApplication of a test binary, created on first use (offscreen unless the caller's
// environment chose a platform).
QApplication& app();

// Runs the event loop until `ready` holds or `timeoutMs` has passed; returns `ready()`.
bool waitUntil(const std::function<bool()>& ready, int timeoutMs = 15000);

// The environment for a Qt program a test starts on a desktop of its own: this process's, without
// what the user's desktop adds that changes how Qt behaves (a platform theme such as KDE's or
// qt6ct, scaling, the desktop's name, a display or bus the test did not start).
QProcessEnvironment desktoplessEnvironment();

// /usr/bin/python3 when it can import dbus and gi (python3-dbus, python3-gi), else absent.
std::optional<QString> dbusPython();

// A session bus of our own, with nothing on it but what the test starts: no service is started on
// demand. Every process started through it is stopped with it.
class PrivateBus {
  public:
    PrivateBus();
    ~PrivateBus();

    bool isRunning() const { return m_connection.has_value(); }
    QString error() const { return m_error; }
    QString address() const { return m_address; }
    QDBusConnection connection() const { return *m_connection; }

    // Starts `program` on this bus (DBUS_SESSION_BUS_ADDRESS set), with `extra` added to the
    // environment, and waits until it owns `busName`. Null when it did not.
    QProcess* start(const QString& program, const QStringList& arguments, const QString& busName,
                    const QProcessEnvironment& extra = {});

    // The real portal frontend with the test backend's .portal file (tests/data/platform/portals)
    // as its only backend when `withBackend`, none otherwise. Null when it did not come up.
    QProcess* startPortalFrontend(bool withBackend);
    // The same with the backends of `portalFiles` (file names in tests/data/platform/portals).
    QProcess* startPortalFrontend(const QStringList& portalFiles);

    // The fake StatusNotifierWatcher (sni_fake_watcher.py), whose host registers after
    // `hostAfterSeconds` ("-1": never). Null, with `why` set, when it cannot run or did not come up.
    QProcess* startFakeWatcher(const QString& hostAfterSeconds, std::string& why);

    // Standard output of a process started here, so far.
    static QString output(QProcess* process);

  private:
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    std::optional<QDBusConnection> m_connection;
    QString m_connectionName;
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QTemporaryDir m_portalDir;
};

// An X server of our own (Xvfb on a display number it picks itself), stopped with this object.
class PrivateDisplay {
  public:
    // `screen` is Xvfb's WIDTHxHEIGHTxDEPTH.
    explicit PrivateDisplay(const QString& screen = QStringLiteral("640x480x24"));
    ~PrivateDisplay();

    bool isRunning() const { return !m_display.isEmpty(); }
    QString error() const { return m_error; }
    // ":<n>", for DISPLAY.
    QString display() const { return m_display; }

  private:
    QProcess m_xvfb;
    QString m_display;
    QString m_error;
};

// The test backend's bus name, as in huewicktest.portal.
inline const char* const kBackendName = "org.freedesktop.impl.portal.desktop.huewicktest";
inline const char* const kFrontendBinary = "/usr/libexec/xdg-desktop-portal";

} // namespace huewick::test
