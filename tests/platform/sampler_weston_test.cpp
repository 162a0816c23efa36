// The sampler inside a real Wayland compositor (weston's headless backend), with no portal on its
// session bus: through XWayland and natively. Neither may read the screen itself. XWayland's frame
// buffer holds only its own windows, so a loupe there shows black and picks #000000.
#include "services_testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using huewick::test::PrivateBus;

namespace {

// weston on the headless backend in a runtime folder of its own; with `xwayland`, also its X
// server, whose display number weston writes to its log.
class HeadlessWeston {
  public:
    // A constructor cannot skip or fail a test, so it records the outcome for the caller: m_skip
    // when a program is not installed, m_error when weston was launched but did not become usable.
    // Both empty means that the socket exists and, with `xwayland`, that m_display is filled.
    explicit HeadlessWeston(bool xwayland) {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty()) {
            m_skip = "needs weston (Debian package weston)";
            return;
        }
        if (xwayland && QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty()) {
            m_skip = "needs Xwayland (Debian package xwayland)";
            return;
        }
        // The XDG base directory specification wants the runtime folder open to its owner alone,
        // which is mode 0700.
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString log = m_runtime.filePath(QStringLiteral("weston.log"));
        QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_process.setProcessEnvironment(environment);
        // The socket name can be fixed because its file lies in this instance's own folder. An
        // idle time of 0 turns off weston's idle timeout.
        QStringList arguments{QStringLiteral("--backend=headless-backend.so"),
                              QStringLiteral("--socket=huewick-0"), QStringLiteral("--idle-time=0"),
                              QStringLiteral("--log=") + log};
        if (xwayland)
            arguments << QStringLiteral("--xwayland");
        m_process.start(weston, arguments);
        if (!m_process.waitForStarted(10000)) {
            m_error = "weston did not start";
            return;
        }
        // Being started is not being ready: clients can connect once the socket file exists.
        // XWayland's display number comes separately, through the log, so that case needs both.
        const bool ready = huewick::test::waitUntil([&] {
            if (!QFileInfo::exists(m_runtime.filePath(QStringLiteral("huewick-0"))))
                return false;
            if (!xwayland)
                return true;
            // The log is still growing, so each poll that gets this far opens and reads it afresh;
            // a log that cannot be opened yet counts as not ready.
            QFile file(log);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            // The colon is inside the capture: "xserver listening on display :1" gives ":1", which
            // can go into DISPLAY as it is.
            const QRegularExpressionMatch match =
                QRegularExpression(QStringLiteral("xserver listening on display (:\\d+)"))
                    .match(QString::fromUtf8(file.readAll()));
            if (match.hasMatch())
                m_display = match.captured(1);
            return match.hasMatch();
        });
        if (!ready)
            m_error = "weston did not come up: " + m_process.readAllStandardError().toStdString();
    }
    // This body runs before the members are destroyed, so weston has been told to end, and killed
    // if it would not, before its runtime folder is removed. If it was not launched, the calls
    // have nothing to act on and return.
    ~HeadlessWeston() {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    const std::string& skipReason() const { return m_skip; }
    const std::string& error() const { return m_error; }
    QString runtimeDir() const { return m_runtime.path(); }
    QString waylandDisplay() const { return QStringLiteral("huewick-0"); }
    QString x11Display() const { return m_display; }

  private:
    QTemporaryDir m_runtime;
    QProcess m_process;
    // Stays empty without XWayland.
    QString m_display;
    std::string m_skip;
    std::string m_error;
};

struct WestonCase {
    const char* name;
    bool xwayland; // through XWayland (Qt's xcb platform), else Qt's Wayland platform
};

class SamplerInWeston : public ::testing::TestWithParam<WestonCase> {};

// The sampler runs as a program of its own because Qt picks its platform plugin once, when the
// application object is made; this test process could not be an xcb and a Wayland client in turn.
TEST_P(SamplerInWeston, AnswersUnavailableAndShowsNoLoupe) {
    const WestonCase& c = GetParam();
    if (!c.xwayland && !QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                          QStringLiteral("/platforms/libqwayland-generic.so")))
        GTEST_SKIP() << "needs Qt's Wayland platform (Debian package qt6-wayland)";
    HeadlessWeston weston(c.xwayland);
    if (!weston.skipReason().empty())
        GTEST_SKIP() << weston.skipReason();
    ASSERT_TRUE(weston.error().empty()) << weston.error();
    PrivateBus bus; // no portal on it
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();

    QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.runtimeDir());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    // Each case names just its own display and forces the matching Qt plugin, so Qt cannot settle
    // on the other one.
    if (c.xwayland) {
        environment.insert(QStringLiteral("DISPLAY"), weston.x11Display());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    } else {
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.waylandDisplay());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    }
    QProcess sampler;
    sampler.setProcessEnvironment(environment);
    sampler.start(QStringLiteral(HUEWICK_SAMPLER_MANUAL), {});
    // A loupe would wait for a click that nobody makes here, so running into this bound is itself
    // a sign of one.
    const bool ended = sampler.waitForFinished(20000);
    const std::string said = sampler.readAllStandardError().toStdString();
    // ASSERT_TRUE leaves the test body, so a sampler that is still running is ended before it.
    if (!ended) {
        sampler.kill();
        sampler.waitForFinished(3000);
    }
    ASSERT_TRUE(ended) << c.name << ": still sampling (a loupe on screen?): " << said;
    // The helper ends its line with a newline, hence trimmed().
    EXPECT_EQ(sampler.readAllStandardOutput().trimmed().toStdString(), "unavailable")
        << c.name << ": " << said;
    EXPECT_EQ(said.find("picker shown"), std::string::npos) << c.name << ": a picker showed";
}

INSTANTIATE_TEST_SUITE_P(Table, SamplerInWeston,
                         ::testing::Values(WestonCase{"xwayland", true}, WestonCase{"wayland", false}),
                         [](const ::testing::TestParamInfo<WestonCase>& info) {
                             // This becomes the end of the test's name, as in ".../xwayland";
                             // gtest accepts letters, digits and underscores there, and the names
                             // must differ.
                             return std::string(info.param.name);
                         });

} // namespace
