// The Sample shortcut through the desktop portal: the real xdg-desktop-portal frontend on a private
// bus, with a test backend (portal_shortcuts_backend.py) standing in for the desktop.
#include "platform/portalglobalshortcuts.h"

#include "services_testsupport.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using huewick::GlobalShortcutBinding;
using huewick::PortalGlobalShortcuts;
using huewick::test::PrivateBus;

namespace {

const QString kShortcutsBackend = QStringLiteral("org.freedesktop.impl.portal.desktop.huewickshortcuts");

struct TriggerCase {
    const char* shortcut;
    const char* trigger;
};

class PortalTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PortalTrigger, IsTheShortcutInThePortalsForm) {
    EXPECT_EQ(PortalGlobalShortcuts::portalTrigger(QString::fromUtf8(GetParam().shortcut)).toStdString(),
              GetParam().trigger);
}

INSTANTIATE_TEST_SUITE_P(Table, PortalTrigger,
                         ::testing::Values(TriggerCase{"Ctrl+Alt+C", "CTRL+ALT+c"},
                                           TriggerCase{"Shift+Meta+F5", "SHIFT+LOGO+F5"},
                                           TriggerCase{"Ctrl+1", "CTRL+1"},
                                           // Keys a shortcut may not use, and none.
                                           TriggerCase{"Ctrl+Space", ""}, TriggerCase{"", ""}));

// A private bus with the real frontend and, when asked, the test backend in `mode`.
class PortalShortcuts : public ::testing::Test {
  protected:
    // False (and the test skipped) when the tools are missing.
    bool start(const char* mode) {
        const auto python = huewick::test::dbusPython();
        if (!m_bus.isRunning() || !python ||
            !QFileInfo(QString::fromLatin1(huewick::test::kFrontendBinary)).isExecutable())
            return false;
        if (mode) {
            m_backend =
                m_bus.start(*python,
                            {QStringLiteral(HUEWICK_PLATFORM_TEST_HELPERS "/portal_shortcuts_backend.py"),
                             kShortcutsBackend, QString::fromLatin1(mode)},
                            kShortcutsBackend);
            EXPECT_TRUE(m_backend) << "the test backend did not come up";
        }
        m_frontend = m_bus.startPortalFrontend(mode ? QStringList{QStringLiteral("huewickshortcuts.portal")}
                                                    : QStringList{});
        EXPECT_TRUE(m_frontend) << "the frontend did not come up";
        return m_frontend && (!mode || m_backend);
    }

    std::optional<bool> probe() {
        std::optional<bool> offered;
        PortalGlobalShortcuts::probe(m_bus.connection(), [&](bool answer) { offered = answer; });
        huewick::test::waitUntil([&] { return offered.has_value(); });
        return offered;
    }

    // Waits until the backend has printed a line starting with `start`; the whole line.
    QString backendLine(const QString& start) {
        QString found;
        huewick::test::waitUntil([&] {
            m_log += PrivateBus::output(m_backend);
            for (const QString& line : m_log.split(QLatin1Char('\n')))
                if (line.startsWith(start))
                    found = line;
            return !found.isEmpty();
        });
        return found;
    }

    // Binds `shortcut` and waits for the desktop's answer.
    std::optional<GlobalShortcutBinding::State> bindAndWait(PortalGlobalShortcuts& binding,
                                                            const QString& shortcut) {
        std::optional<GlobalShortcutBinding::State> final;
        binding.stateChanged = [&](const GlobalShortcutBinding::State& state) { final = state; };
        const GlobalShortcutBinding::State first = binding.bind(shortcut);
        EXPECT_EQ(first.outcome, GlobalShortcutBinding::Outcome::bound);
        EXPECT_FALSE(final) << "answered from inside bind()";
        huewick::test::waitUntil([&] { return final.has_value(); });
        binding.stateChanged = nullptr;
        return final;
    }

    void press() {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kShortcutsBackend, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.huewick.test.Shortcuts"), QStringLiteral("Press"));
        call << QStringLiteral("sample");
        ASSERT_EQ(m_bus.connection().call(call, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
    }

    PrivateBus m_bus;
    QProcess* m_backend = nullptr;
    QProcess* m_frontend = nullptr;
    QString m_log;
};

#define START_OR_SKIP(mode)                                                                                  \
    if (!start(mode)) {                                                                                      \
        if (!HasFailure())                                                                                   \
            GTEST_SKIP() << "needs dbus-daemon, python3-dbus, python3-gi and xdg-desktop-portal";            \
        return;                                                                                              \
    }

// The desktop binds the shortcut with our description and preferred trigger, Settings shows its
// trigger, and each press the portal signals for our session activates; a signal from anybody
// else does not.
TEST_F(PortalShortcuts, BindsAndActivatesThroughTheFrontend) {
    START_OR_SKIP("bind");
    EXPECT_EQ(probe(), std::optional<bool>(true));

    PortalGlobalShortcuts binding(m_bus.connection());
    int presses = 0;
    binding.activated = [&] { ++presses; };
    const auto state = bindAndWait(binding, QStringLiteral("Ctrl+Alt+C"));
    ASSERT_TRUE(state) << "no answer; backend said: " << m_log.toStdString();
    EXPECT_EQ(state->outcome, GlobalShortcutBinding::Outcome::bound);
    EXPECT_EQ(state->message.toStdString(), "Desktop: CTRL+ALT+c");
    EXPECT_EQ(backendLine(QStringLiteral("BindShortcuts")).toStdString(),
              "BindShortcuts sample CTRL+ALT+c Pick a colour from the screen");

    press();
    EXPECT_TRUE(huewick::test::waitUntil([&] { return presses == 1; })) << presses << " presses";

    // Another program sends the same signal for our session: not the portal's, not a press.
    const QString session = backendLine(QStringLiteral("CreateSession ")).section(QLatin1Char(' '), 1);
    ASSERT_FALSE(session.isEmpty());
    const QString other = QStringLiteral("forger-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QDBusConnection forger = QDBusConnection::connectToBus(m_bus.address(), other);
        QDBusMessage forged = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        forged << QVariant::fromValue(QDBusObjectPath(session)) << QStringLiteral("sample")
               << QVariant::fromValue(qulonglong(5)) << QVariantMap();
        ASSERT_TRUE(forger.send(forged));
        // The portal's next press comes after the forged one: one more press, not two.
        press();
        huewick::test::waitUntil([&] { return presses >= 2; });
        huewick::test::waitUntil([] { return false; }, 300);
        EXPECT_EQ(presses, 2);
    }
    QDBusConnection::disconnectFromBus(other);

    // Off closes the session.
    EXPECT_EQ(binding.bind(QString()).outcome, GlobalShortcutBinding::Outcome::off);
    EXPECT_EQ(backendLine(QStringLiteral("Close")).toStdString(), "Close");
}

// A desktop that does not bind it (the user said no) says how to bind the command by hand.
TEST_F(PortalShortcuts, RefusedShortcutIsUnsupported) {
    START_OR_SKIP("deny");
    PortalGlobalShortcuts binding(m_bus.connection());
    const auto state = bindAndWait(binding, QStringLiteral("Ctrl+Alt+C"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->outcome, GlobalShortcutBinding::Outcome::unsupported);
    EXPECT_TRUE(state->message.contains(QStringLiteral("huewick --sample"))) << state->message.toStdString();
}

// Without a GlobalShortcuts backend the frontend has no such interface: the probe says no, and a
// binding made anyway answers unsupported rather than waiting for ever.
TEST_F(PortalShortcuts, FrontendWithoutTheInterfaceOffersNone) {
    START_OR_SKIP(nullptr);
    EXPECT_EQ(probe(), std::optional<bool>(false));
    PortalGlobalShortcuts binding(m_bus.connection());
    const auto state = bindAndWait(binding, QStringLiteral("Ctrl+Alt+C"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->outcome, GlobalShortcutBinding::Outcome::unsupported);
}

TEST(PortalGlobalShortcuts, NoPortalOnTheBusOffersNone) {
    PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "no private D-Bus: " << bus.error().toStdString();
    std::optional<bool> offered;
    PortalGlobalShortcuts::probe(bus.connection(), [&](bool answer) { offered = answer; });
    EXPECT_FALSE(offered) << "answered from inside probe()";
    huewick::test::waitUntil([&] { return offered.has_value(); });
    EXPECT_EQ(offered, std::optional<bool>(false));
}

} // namespace
