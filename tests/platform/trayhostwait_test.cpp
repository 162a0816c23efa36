// The wait for a tray host at login, with a fake probe, and the desktop probe against a
// StatusNotifierWatcher on a private bus.
#include "platform/desktoptrayhostprobe.h"
#include "platform/trayhostwait.h"

#include "services_testsupport.h"
#include "testnames.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

#include <vector>

using huewick::DesktopTrayHostProbe;
using huewick::TrayHostProbing;
using huewick::TrayHostWait;
using huewick::test::PrivateBus;

namespace {

// A host that appears at the look numbered `appearsAtLook` (0: there from the start; -1: never).
struct FakeProbe : TrayHostProbing {
    int appearsAtLook = -1;
    int looks = 0;
    std::function<void()> changed;
    bool hostPresent() override {
        const int look = looks++;
        return appearsAtLook >= 0 && look >= appearsAtLook;
    }
    void onChange(std::function<void()> callback) override { changed = std::move(callback); }
};

struct WaitCase {
    const char* what;
    int appearsAtLook;
    bool deadlinePassed; // the deadline is already over when the looks begin
    TrayHostWait::State expected;
};

class TrayHostWaitTable : public ::testing::TestWithParam<WaitCase> {};

TEST_P(TrayHostWaitTable, EndsFoundOrTimedOutOnce) {
    const WaitCase& c = GetParam();
    huewick::test::app();
    FakeProbe probe;
    probe.appearsAtLook = c.appearsAtLook;
    // A deadline far off stands for "still inside the 10 s"; one already past for "10 s are over".
    TrayHostWait wait(probe, c.deadlinePassed ? QDeadlineTimer(0) : QDeadlineTimer(QDeadlineTimer::Forever));
    std::vector<bool> finished;
    QObject::connect(&wait, &TrayHostWait::finished, [&](bool found) { finished.push_back(found); });
    // Twelve looks at 250 ms are the 3 s a host may take at login.
    TrayHostWait::State state = TrayHostWait::State::waiting;
    for (int look = 0; look < 20; ++look)
        state = wait.step();
    EXPECT_EQ(state, c.expected) << c.what;
    if (c.expected == TrayHostWait::State::waiting) {
        EXPECT_TRUE(finished.empty()) << c.what;
        EXPECT_EQ(probe.looks, 20) << c.what;
    } else {
        EXPECT_EQ(finished, std::vector<bool>{c.expected == TrayHostWait::State::found}) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayHostWaitTable,
    ::testing::Values(WaitCase{"a host from the start", 0, false, TrayHostWait::State::found},
                      WaitCase{"a host after 3 s, inside the wait", 12, false, TrayHostWait::State::found},
                      WaitCase{"no host yet, the wait goes on", -1, false, TrayHostWait::State::waiting},
                      WaitCase{"no host at all: the wait ends", -1, true, TrayHostWait::State::timedOut},
                      WaitCase{"a host at the last look still counts", 0, true, TrayHostWait::State::found}),
    huewick::test::NamedByWhat());

TEST(TrayHostWait, AChangeReportedByTheProbeIsLookedAtWithoutWaitingForTheTimer) {
    huewick::test::app();
    FakeProbe probe;
    // An interval longer than any test: only the probe's change can end the wait here.
    TrayHostWait wait(probe, QDeadlineTimer(QDeadlineTimer::Forever), nullptr, 24 * 3600 * 1000);
    bool found = false;
    QObject::connect(&wait, &TrayHostWait::finished, [&](bool f) { found = f; });
    wait.start();
    ASSERT_TRUE(huewick::test::waitUntil([&] { return probe.looks >= 1; }));
    EXPECT_EQ(wait.state(), TrayHostWait::State::waiting);
    ASSERT_TRUE(probe.changed);
    probe.appearsAtLook = probe.looks;
    probe.changed();
    ASSERT_TRUE(huewick::test::waitUntil([&] { return wait.state() != TrayHostWait::State::waiting; }));
    EXPECT_TRUE(found);
    EXPECT_FALSE(probe.changed) << "the wait stops listening once it ends";
}

// The watcher alone is no tray: Qt shows nothing until a host has registered with it.
TEST(DesktopTrayHostProbe, AWatcherCountsOnlyOnceAHostHasRegistered) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    DesktopTrayHostProbe probe(bus.connection());
    EXPECT_FALSE(probe.statusNotifierHostPresent()) << "no watcher";

    // The host registers when the test says so (the watcher's own timer never fires).
    std::string why;
    if (!bus.startFakeWatcher(QStringLiteral("-1"), why))
        GTEST_SKIP() << why;
    EXPECT_FALSE(probe.statusNotifierHostPresent()) << "a watcher without a host";

    bool changed = false;
    probe.onChange([&] { changed = true; });
    QDBusMessage host = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("RegisterStatusNotifierHost"));
    host << QStringLiteral("org.kde.StatusNotifierHost-test");
    bus.connection().call(host);
    EXPECT_TRUE(huewick::test::waitUntil([&] { return changed; }))
        << "StatusNotifierHostRegistered not heard";
    EXPECT_TRUE(probe.statusNotifierHostPresent());
    probe.onChange(nullptr);
}

} // namespace
