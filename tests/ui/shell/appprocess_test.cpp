// The huewick program itself, started as a user starts it: on a private X server and session bus
// where the test plays the desktop.
#include "../../platform/services_testsupport.h"
#include "ui/shell/instanceguard.h"

#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/types.h>

using huewick::test::PrivateBus;
using huewick::test::PrivateDisplay;

namespace {

// huewick started on `display` (offscreen when null: a desktop that is not X11) and `bus`, in a home
// of its own, with its output kept.
class RunningApp {
  public:
    RunningApp(const PrivateDisplay* display, const PrivateBus& bus, const QStringList& arguments,
               const QProcessEnvironment& extra = {}) {
        QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
        if (display)
            environment.insert(QStringLiteral("DISPLAY"), display->display());
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           display ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        environment.insert(extra);
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(HUEWICK_APP_BINARY), arguments);
        m_process.waitForStarted(10000);
    }
    ~RunningApp() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    QString standardError() {
        m_error += QString::fromUtf8(m_process.readAllStandardError());
        return m_error;
    }
    QProcess& process() { return m_process; }

  private:
    QTemporaryDir m_home;
    QProcess m_process;
    QString m_error;
};

// The titles (_NET_WM_NAME, else WM_NAME) of the mapped windows on `display` whose title matches
// `pattern` in either property, one per line.
QString visibleWindows(const PrivateDisplay& display, const QString& pattern) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.display());
    const auto xdotool = [&](const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdotool"), arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    QStringList titles;
    const QString ids = xdotool(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), pattern});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        titles << xdotool({QStringLiteral("getwindowname"), id});
    return titles.join(QLatin1Char('\n'));
}

// At login the panel starts its StatusNotifierWatcher before its tray host registers: Huewick
// waits for the host, then shows its icon, and opens no window.
TEST(AppProcess, AtLoginWaitsForTheStatusNotifierHostBehindTheWatcher) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (Debian package xdotool)";
    PrivateDisplay display;
    if (!display.isRunning())
        GTEST_SKIP() << display.error().toStdString();
    PrivateBus bus;
    std::string why;
    QProcess* watcher = bus.startFakeWatcher(QStringLiteral("3"), why);
    if (!watcher)
        GTEST_SKIP() << why;

    RunningApp app(&display, bus, {QStringLiteral("--autostart")});
    QString registered;
    ASSERT_TRUE(huewick::test::waitUntil(
        [&] {
            registered += PrivateBus::output(watcher);
            return registered.contains(QStringLiteral("item ")) ||
                   app.standardError().contains(QStringLiteral("no system tray")) ||
                   app.process().state() == QProcess::NotRunning;
        },
        30000))
        << "no tray icon registered; huewick said: " << app.standardError().toStdString();
    EXPECT_FALSE(app.standardError().contains(QStringLiteral("no system tray")))
        << app.standardError().toStdString();
    EXPECT_EQ(visibleWindows(display, QStringLiteral("^Huewick$")), QString()) << "a window opened";
}

// `huewick --sample` with no Huewick running, on a desktop with a tray: the loupe comes first and
// the tray icon after it (it is never registered while the loupe is not yet up), no panel window
// opens, and after a cancel Huewick stays on in the tray.
TEST(AppProcess, ASampleStartShowsTheLoupeBeforeTheTrayIconAndNoPanel) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (Debian package xdotool)";
    PrivateDisplay display;
    if (!display.isRunning())
        GTEST_SKIP() << display.error().toStdString();
    PrivateBus bus; // no portal on it: the loupe picks
    std::string why;
    QProcess* watcher = bus.startFakeWatcher(QStringLiteral("0"), why);
    if (!watcher)
        GTEST_SKIP() << why;

    RunningApp app(&display, bus, {QStringLiteral("--sample")});
    QString registered;
    bool loupeUp = false;
    bool itemBeforeLoupe = false;
    ASSERT_TRUE(huewick::test::waitUntil(
        [&] {
            // The registrations so far first, then the loupe: an item read while the loupe is still
            // not up came before it.
            registered += PrivateBus::output(watcher);
            loupeUp = !visibleWindows(display, QStringLiteral("^Huewick loupe$")).isEmpty();
            if (registered.contains(QStringLiteral("item ")) && !loupeUp)
                itemBeforeLoupe = true;
            return loupeUp || app.process().state() == QProcess::NotRunning;
        },
        30000))
        << "no loupe; huewick said: " << app.standardError().toStdString();
    ASSERT_TRUE(loupeUp) << app.standardError().toStdString();
    EXPECT_FALSE(itemBeforeLoupe) << "the tray icon came before the loupe";
    EXPECT_TRUE(huewick::test::waitUntil(
        [&] {
            registered += PrivateBus::output(watcher);
            return registered.contains(QStringLiteral("item "));
        },
        20000))
        << "no tray icon after the loupe; huewick said: " << app.standardError().toStdString();
    EXPECT_EQ(visibleWindows(display, QStringLiteral("^Huewick$")), QString()) << "a panel opened";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.display());
    QProcess key;
    key.setProcessEnvironment(environment);
    key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    key.waitForFinished(10000);
    EXPECT_TRUE(huewick::test::waitUntil(
        [&] { return visibleWindows(display, QStringLiteral("^Huewick loupe$")).isEmpty(); }, 20000))
        << "Escape did not close the loupe";
    // A second pick, handed to this Huewick, shows its loupe only once the cancel was handled: a
    // panel that the cancel opened, or an exit it caused, comes before that loupe, not after.
    RunningApp again(&display, bus, {QStringLiteral("--sample")});
    EXPECT_TRUE(huewick::test::waitUntil(
        [&] {
            return !visibleWindows(display, QStringLiteral("^Huewick loupe$")).isEmpty() ||
                   app.process().state() == QProcess::NotRunning;
        },
        20000))
        << "the second pick showed no loupe";
    EXPECT_EQ(app.process().state(), QProcess::Running) << "it left the tray";
    EXPECT_EQ(visibleWindows(display, QStringLiteral("^Huewick$")), QString()) << "a panel opened";
    key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    key.waitForFinished(10000);
    EXPECT_TRUE(huewick::test::waitUntil(
        [&] { return visibleWindows(display, QStringLiteral("^Huewick loupe$")).isEmpty(); }, 20000))
        << "Escape did not close the second loupe";
    EXPECT_FALSE(app.standardError().contains(QStringLiteral("no system tray")))
        << app.standardError().toStdString();
}

TEST(AppProcess, WithoutADisplaySaysSoAndExitsTwo) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(QStringLiteral(HUEWICK_APP_BINARY), {});
    ASSERT_TRUE(app.waitForFinished(30000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << "Qt aborted";
    EXPECT_EQ(app.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(app.readAllStandardError()).toStdString(),
              "huewick: no graphical display (DISPLAY or WAYLAND_DISPLAY); for palettes in a terminal use "
              "huewick-cli\n");
    EXPECT_TRUE(app.readAllStandardOutput().isEmpty());
}

// Window titles are exactly ours: Qt appends nothing to them.
TEST(AppProcess, WindowTitlesAreExactlyHuewickPreviewAndHuewick) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs xdotool (Debian package xdotool)";
    struct Case {
        QStringList arguments;
        QString title;
    };
    // Without a tray the panel opens as the window "Huewick"; the preview window beside it.
    for (const Case& c : {Case{{}, QStringLiteral("Huewick")},
                          Case{{QStringLiteral("--preview-window")}, QStringLiteral("Huewick Preview")}}) {
        PrivateDisplay display;
        if (!display.isRunning())
            GTEST_SKIP() << display.error().toStdString();
        PrivateBus bus;
        if (!bus.isRunning())
            GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
        RunningApp app(&display, bus, c.arguments);
        const QString exact = QLatin1Char('^') + c.title + QLatin1Char('$');
        EXPECT_TRUE(
            huewick::test::waitUntil([&] { return !visibleWindows(display, exact).isEmpty(); }, 20000))
            << c.title.toStdString() << ": no such window";
        EXPECT_EQ(visibleWindows(display, exact).toStdString(), c.title.toStdString());
    }
}

// Where the desktop has no way to sample (Wayland without a portal that picks colours, here an
// offscreen desktop with no portal on its bus), "huewick --sample" says so and what to install,
// and exits 1: handed to a running Huewick (which shows the same in its panel), or with none
// running (then nothing is left to do: it does not stay on as a window or in the tray).
TEST(AppProcess, SampleWhereNothingCanSampleSaysWhatToInstallAndExitsOne) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "a Huewick runs" : "none runs");
        PrivateBus bus;
        if (!bus.isRunning())
            GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
        std::unique_ptr<RunningApp> first;
        if (running) {
            first = std::make_unique<RunningApp>(nullptr, bus, QStringList{});
            ASSERT_TRUE(huewick::test::waitUntil([&] {
                return bus.connection()
                    .interface()
                    ->isServiceRegistered(QString::fromLatin1(huewick::InstanceGuard::kServiceName))
                    .value();
            })) << "the first Huewick did not come up: "
                << first->standardError().toStdString();
        }
        RunningApp sample(nullptr, bus, {QStringLiteral("--sample")});
        ASSERT_TRUE(sample.process().waitForFinished(30000))
            << "still running: " << sample.standardError().toStdString();
        const QString said = sample.standardError();
        EXPECT_EQ(sample.process().exitStatus(), QProcess::NormalExit) << "crashed: " << said.toStdString();
        EXPECT_EQ(sample.process().exitCode(), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Screen sampling is not available on this desktop")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("xdg-desktop-portal")))
            << "names no remedy: " << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("no system tray"))) << "it went on to start";
    }
}

// A desktop whose portal has a colour picker that fails (xdg-desktop-portal-wlr answers PickColor
// with response 2 where it cannot pick): a cold "huewick --sample" says why and what to install,
// and exits 1, as where there is no portal at all. Not X11, so no loupe can stand in.
TEST(AppProcess, ASampleWhosePortalFailsSaysWhyAndExitsOne) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    if (!QFileInfo(QString::fromLatin1(huewick::test::kFrontendBinary)).isExecutable())
        GTEST_SKIP() << huewick::test::kFrontendBinary << " is missing (Debian package xdg-desktop-portal)";
    const auto python = huewick::test::dbusPython();
    if (!python)
        GTEST_SKIP() << "/usr/bin/python3 with python3-dbus and python3-gi is needed for the test portal";
    ASSERT_TRUE(bus.start(*python,
                          {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_mock_backend.py"),
                           QString::fromLatin1(huewick::test::kBackendName), QStringLiteral("error")},
                          QString::fromLatin1(huewick::test::kBackendName)));
    ASSERT_TRUE(bus.startPortalFrontend(true));

    RunningApp sample(nullptr, bus, {QStringLiteral("--sample")});
    ASSERT_TRUE(sample.process().waitForFinished(30000))
        << "stayed on: " << sample.standardError().toStdString();
    const QString said = sample.standardError();
    EXPECT_EQ(sample.process().exitStatus(), QProcess::NormalExit) << "crashed: " << said.toStdString();
    EXPECT_EQ(sample.process().exitCode(), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Screen sampling is not available on this desktop")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("xdg-desktop-portal")))
        << "names no remedy: " << said.toStdString();
}

// A second launch hands its arguments and its activation token to the Huewick that holds the
// name on the session bus, and leaves. This test process is the first Huewick.
TEST(AppProcess, ASecondLaunchForwardsItsArgumentsAndLeaves) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    // Each test runs in a process of its own, so the session bus is not yet connected here.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    huewick::InstanceGuard first;
    ASSERT_EQ(first.claim({QStringLiteral("huewick")}), huewick::InstanceGuard::Outcome::first);
    QList<QStringList> forwarded;
    QStringList tokens;
    QObject::connect(&first, &huewick::InstanceGuard::activationRequested,
                     [&](const QStringList& arguments, const QString& token) {
                         forwarded << arguments;
                         tokens << token;
                     });

    QProcessEnvironment token;
    token.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("launch-token-7"));
    RunningApp second(nullptr, bus, {QStringLiteral("--preview-window")}, token);
    ASSERT_TRUE(
        huewick::test::waitUntil([&] { return second.process().state() == QProcess::NotRunning; }, 30000))
        << second.standardError().toStdString();
    EXPECT_EQ(second.process().exitCode(), 0) << second.standardError().toStdString();
    ASSERT_EQ(forwarded.size(), 1);
    EXPECT_EQ(forwarded[0].mid(1), QStringList{QStringLiteral("--preview-window")}); // after the program
    EXPECT_EQ(tokens[0], QStringLiteral("launch-token-7"));
    EXPECT_FALSE(second.standardError().contains(QStringLiteral("no system tray"))) << "it ran on its own";
}

// A second guard in a process that already answers on the bus claims nothing and leaves the first
// guard answering: a later launch still reaches it.
TEST(AppProcess, ASecondGuardInTheSameProcessLeavesTheFirstAnswering) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    huewick::InstanceGuard first;
    ASSERT_EQ(first.claim({QStringLiteral("huewick")}), huewick::InstanceGuard::Outcome::first);
    QList<QStringList> forwarded;
    QObject::connect(&first, &huewick::InstanceGuard::activationRequested,
                     [&](const QStringList& arguments, const QString&) { forwarded << arguments; });
    huewick::InstanceGuard second;
    EXPECT_EQ(second.claim({QStringLiteral("huewick")}), huewick::InstanceGuard::Outcome::first);

    RunningApp later(nullptr, bus, {QStringLiteral("--preview-window")});
    ASSERT_TRUE(
        huewick::test::waitUntil([&] { return later.process().state() == QProcess::NotRunning; }, 30000))
        << "the later launch ran on its own: " << later.standardError().toStdString();
    EXPECT_EQ(later.process().exitCode(), 0) << later.standardError().toStdString();
    ASSERT_EQ(forwarded.size(), 1);
    EXPECT_EQ(forwarded[0].mid(1), QStringList{QStringLiteral("--preview-window")});
}

// A first Huewick that holds the name but does not answer (here stopped) is given up after the
// call's timeout: the second launch runs on its own, as a window where there is no tray.
TEST(AppProcess, ASilentFirstInstanceIsGivenUp) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    RunningApp first(nullptr, bus, {});
    const QString name = QString::fromLatin1(huewick::InstanceGuard::kServiceName);
    ASSERT_TRUE(huewick::test::waitUntil([&] {
        return bus.connection().interface()->isServiceRegistered(name).value();
    })) << "the first Huewick did not come up: "
        << first.standardError().toStdString();
    ::kill(static_cast<pid_t>(first.process().processId()), SIGSTOP);
    RunningApp second(nullptr, bus, {});
    // Bounded by the test runner's timeout: the call waits for its own before giving up.
    while (!second.standardError().contains(QStringLiteral("no system tray")) &&
           second.process().state() == QProcess::Running)
        second.process().waitForReadyRead(1000);
    ::kill(static_cast<pid_t>(first.process().processId()), SIGCONT);
    EXPECT_EQ(second.process().state(), QProcess::Running) << "it left as if it had forwarded";
    EXPECT_TRUE(second.standardError().contains(QStringLiteral("opening Huewick as a window instead")))
        << second.standardError().toStdString();
}

} // namespace
