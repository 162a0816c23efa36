#include "services_testsupport.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointingDevice>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <cstdlib>

namespace huewick::test {

QApplication& app() {
    static int argc = 1;
    static char name[] = "huewick-platform-tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A test binary with a main() of its own may have made it already.
    static QApplication* application = [] {
        if (qApp)
            return static_cast<QApplication*>(qApp);
        auto* made = new QApplication(argc, argv);
        // Qt's list of input devices is made on first use and goes at exit in the reverse order:
        // made here, before the handler below, it is still there when the application's devices
        // leave it (a test whose window gets the pointer made it later, and the exit crashed).
        QPointingDevice::primaryPointingDevice();
        // Deleted at exit, so that Qt hands fontconfig's configuration back before the leak check
        // (a test that shows a dialog loads the fonts, and LeakSanitizer counted them lost).
        std::atexit([] { delete qApp; });
        return made;
    }();
    return *application;
}

bool waitUntil(const std::function<bool()>& ready, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!ready() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return ready();
}

QProcessEnvironment desktoplessEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "XDG_CURRENT_DESKTOP",
          "XDG_SESSION_TYPE", "DESKTOP_SESSION", "DESKTOP_STARTUP_ID", "XDG_ACTIVATION_TOKEN", "DISPLAY",
          "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

std::optional<QString> dbusPython() {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        return std::nullopt;
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbus, dbus.mainloop.glib, gi")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    return python;
}

PrivateBus::PrivateBus() {
    app();
    const QString daemon = QStringLiteral("/usr/bin/dbus-daemon");
    if (!QFileInfo(daemon).isExecutable()) {
        m_error = QStringLiteral("dbus-daemon is not installed (Debian package dbus)");
        return;
    }
    m_daemon.start(daemon, {QStringLiteral("--config-file=" HUEWICK_PLATFORM_TEST_DATA "/session-bus.conf"),
                            QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start");
        return;
    }
    QElapsedTimer timer;
    timer.start();
    while (!m_daemon.canReadLine() && timer.elapsed() < 10000)
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    m_connectionName = QStringLiteral("huewick-test-") + QUuid::createUuid().toString(QUuid::Id128);
    QDBusConnection connection = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!connection.isConnected()) {
        m_error = QStringLiteral("could not connect to the private bus: ") + connection.lastError().message();
        return;
    }
    m_connection = connection;
}

PrivateBus::~PrivateBus() {
    for (auto& process : m_processes) {
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
    m_processes.clear();
    if (m_connection)
        QDBusConnection::disconnectFromBus(m_connectionName);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

QProcess* PrivateBus::start(const QString& program, const QStringList& arguments, const QString& busName,
                            const QProcessEnvironment& extra) {
    if (!m_connection)
        return nullptr;
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    environment.insert(extra);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->start(program, arguments);
    QProcess* started = process.get();
    m_processes.push_back(std::move(process));
    if (!started->waitForStarted(5000))
        return nullptr;
    QDBusConnectionInterface* bus = m_connection->interface();
    const bool owned = waitUntil(
        [&] { return bus->isServiceRegistered(busName).value() || started->state() == QProcess::NotRunning; },
        15000);
    if (!owned || !bus->isServiceRegistered(busName).value())
        return nullptr;
    return started;
}

QProcess* PrivateBus::startPortalFrontend(bool withBackend) {
    return startPortalFrontend(withBackend ? QStringList{QStringLiteral("huewicktest.portal")}
                                           : QStringList{});
}

QProcess* PrivateBus::startPortalFrontend(const QStringList& portalFiles) {
    if (!m_portalDir.isValid())
        return nullptr;
    const QString portals = m_portalDir.path() + QStringLiteral("/xdg-desktop-portal/portals");
    QDir().mkpath(portals);
    for (const QString& file : portalFiles)
        QFile::copy(QStringLiteral(HUEWICK_PLATFORM_TEST_DATA "/portals/") + file,
                    portals + QLatin1Char('/') + file);
    QProcessEnvironment extra;
    // Debian's 1.16 frontend reads its backends from XDG_DESKTOP_PORTAL_DIR only, not XDG_DATA_DIRS.
    extra.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), portals);
    // Our folder first, the system's after it: GLib's modules on a desktop machine (glib-networking,
    // dconf) need the system's GSettings schemas, and without them the frontend aborts.
    QString systemData = qEnvironmentVariable("XDG_DATA_DIRS");
    if (systemData.isEmpty())
        systemData = QStringLiteral("/usr/local/share:/usr/share");
    extra.insert(QStringLiteral("XDG_DATA_DIRS"), m_portalDir.path() + QLatin1Char(':') + systemData);
    // Settings in memory and local files only: the frontend reads nothing of the user's desktop and
    // starts no dconf or gvfs service on our bus.
    extra.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    extra.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
    extra.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("huewicktest"));
    return start(QString::fromLatin1(kFrontendBinary), {}, QStringLiteral("org.freedesktop.portal.Desktop"),
                 extra);
}

PrivateDisplay::PrivateDisplay(const QString& screen) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed (Debian package xvfb)");
        return;
    }
    // -noreset: by default an X server resets when its last client leaves, dropping what was set
    // up on it (xrandr monitors) and refusing the clients that connect meanwhile; between a test's
    // xdotool or xrandr runs, before the program under test has connected, it has no client.
    m_xvfb.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), screen, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-noreset")});
    if (!waitUntil([&] { return m_xvfb.canReadLine() || m_xvfb.state() == QProcess::NotRunning; })) {
        m_error = QStringLiteral("Xvfb did not start");
        return;
    }
    const QString number = QString::fromUtf8(m_xvfb.readLine()).trimmed();
    if (number.isEmpty())
        m_error = QStringLiteral("Xvfb printed no display number");
    else
        m_display = QLatin1Char(':') + number;
}

PrivateDisplay::~PrivateDisplay() {
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(3000)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(3000);
        }
    }
}

QProcess* PrivateBus::startFakeWatcher(const QString& hostAfterSeconds, std::string& why) {
    if (!m_connection) {
        why = "no private D-Bus: " + m_error.toStdString();
        return nullptr;
    }
    const auto python = dbusPython();
    if (!python) {
        why = "/usr/bin/python3 with python3-dbus and python3-gi is needed for the fake watcher";
        return nullptr;
    }
    QProcess* watcher = start(
        *python, {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/sni_fake_watcher.py"), hostAfterSeconds},
        QStringLiteral("org.kde.StatusNotifierWatcher"));
    if (!watcher)
        why = "the fake watcher did not come up";
    return watcher;
}

QString PrivateBus::output(QProcess* process) {
    return QString::fromUtf8(process->readAllStandardOutput());
}

} // namespace huewick::test
