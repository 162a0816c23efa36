// The X11 key grab of the Sample shortcut on a real X server: a private Xvfb, the grab in a program
// of its own (huewick_shortcut_manual), xdotool pressing keys, and this test as a second X client
// that holds keys itself and asks the server which ones are grabbed.
#include "services_testsupport.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr std::uint16_t kCapsLock = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr std::array<std::uint16_t, 4> kLockStates{0, kCapsLock, kNumLock, kCapsLock | kNumLock};

class ShortcutGrabOnX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() || m_xdotool.isEmpty())
            GTEST_SKIP() << "needs Xvfb and xdotool (Debian packages xvfb, xdotool)";
        huewick::test::app(); // waiting for Xvfb and the program's output runs its event loop
        m_x = std::make_unique<huewick::test::PrivateDisplay>();
        ASSERT_TRUE(m_x->isRunning()) << m_x->error().toStdString();
        m_environment.insert(QStringLiteral("DISPLAY"), m_x->display());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_connection = xcb_connect(m_x->display().toLatin1().constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(m_connection), 0)
            << "cannot connect to " << m_x->display().toStdString();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_keyC = keycodeOf('c');
        ASSERT_NE(m_keyC, 0) << "the X server's keyboard has no C";

        m_grab = std::make_unique<QProcess>();
        m_grab->setProcessEnvironment(m_environment);
        m_grab->start(QStringLiteral(HUEWICK_SHORTCUT_MANUAL), {});
        ASSERT_TRUE(m_grab->waitForStarted(5000)) << m_grab->errorString().toStdString();
    }

    void TearDown() override {
        if (m_grab && m_grab->state() != QProcess::NotRunning) {
            m_grab->closeWriteChannel();
            if (!m_grab->waitForFinished(3000))
                m_grab->kill();
            m_grab->waitForFinished(3000);
        }
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Binds `shortcut` in the grabbing program; returns its answer ("bound Ctrl+Alt+C").
    std::string bind(const char* shortcut) {
        m_grab->write(QByteArray(shortcut) + '\n');
        return nextLine();
    }

    // The grabbing program's next line of output, or why there is none.
    std::string nextLine() {
        huewick::test::waitUntil(
            [&] { return m_grab->canReadLine() || m_grab->state() == QProcess::NotRunning; });
        if (!m_grab->canReadLine())
            return "no answer; standard error: " + m_grab->readAllStandardError().toStdString();
        return QString::fromUtf8(m_grab->readLine()).trimmed().toStdString();
    }

    bool xdotool(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(m_xdotool, arguments);
        return process.waitForFinished(15000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    void pressCtrlAltC() { ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+c")})); }

    // Whether this client may grab the key with `modifiers` on the root window: false when another
    // client holds it. With `keep`, the grab stays ours.
    bool grabKey(std::uint16_t modifiers, bool keep = false) {
        xcb_generic_error_t* error =
            xcb_request_check(m_connection, xcb_grab_key_checked(m_connection, 1, m_root, modifiers, m_keyC,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error) {
            std::free(error);
            return false;
        }
        if (!keep)
            ungrabKey(modifiers);
        return true;
    }

    void ungrabKey(std::uint16_t modifiers) {
        xcb_ungrab_key(m_connection, m_keyC, m_root, modifiers);
        sync();
    }

    // Waits until the server has handled every request sent so far.
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // How many of Ctrl+Alt+C's four lock states another client holds.
    int heldElsewhere() {
        int held = 0;
        for (std::uint16_t lock : kLockStates)
            held += grabKey(std::uint16_t(kCtrlAlt | lock)) ? 0 : 1;
        return held;
    }

    std::uint8_t keycodeOf(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
            xcb_get_keyboard_mapping_reply(
                m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, std::uint8_t(count)),
                nullptr),
            &std::free);
        if (!reply)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
        for (int code = 0; code < count; ++code)
            for (int i = 0; i < reply->keysyms_per_keycode; ++i)
                if (syms[code * reply->keysyms_per_keycode + i] == keysym)
                    return std::uint8_t(setup->min_keycode + code);
        return 0;
    }

    // Waits for the next key press this client receives; its modifier state, or -1 when none came.
    int nextKeyPress() {
        int state = -1;
        huewick::test::waitUntil([&] {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
                    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
                    if (press->detail == m_keyC)
                        state = press->state;
                }
                std::free(event);
            }
            return state >= 0;
        });
        return state;
    }

    std::unique_ptr<huewick::test::PrivateDisplay> m_x;
    std::unique_ptr<QProcess> m_grab;
    QProcessEnvironment m_environment = huewick::test::desktoplessEnvironment();
    QString m_xdotool;
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::uint8_t m_keyC = 0;
};

// Bound, the key is grabbed in all four states of Caps Lock and Num Lock, and a press reaches us
// whichever window has the keyboard, also with Num Lock on.
TEST_F(ShortcutGrabOnX11, BoundKeyIsGrabbedInEveryLockStateAndActivates) {
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(bind("Ctrl+Alt+C"), "bound Ctrl+Alt+C");
    EXPECT_EQ(heldElsewhere(), 4);

    pressCtrlAltC();
    EXPECT_EQ(nextLine(), "activated");

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    pressCtrlAltC();
    EXPECT_EQ(nextLine(), "activated") << "with Num Lock on";
    // The press after this one proves that the previous press gave exactly one line.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    pressCtrlAltC();
    EXPECT_EQ(nextLine(), "activated") << "with Num Lock off again";

    // Another key with the same modifiers is not ours.
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+v")}));
    pressCtrlAltC();
    EXPECT_EQ(nextLine(), "activated") << "Ctrl+Alt+V must print nothing";
}

// Off, nothing stays grabbed and the key reaches the program that grabs it next.
TEST_F(ShortcutGrabOnX11, OffReleasesTheKey) {
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(bind("Ctrl+Alt+C"), "bound Ctrl+Alt+C");
    ASSERT_EQ(bind(""), "off Off");
    EXPECT_EQ(heldElsewhere(), 0);

    ASSERT_TRUE(grabKey(kCtrlAlt, /*keep=*/true));
    pressCtrlAltC();
    EXPECT_EQ(nextKeyPress() & 0xff, kCtrlAlt);

    // Bound again to the same key while we hold it: taken, not bound.
    EXPECT_EQ(bind("Ctrl+Alt+C").substr(0, 6), "taken ");
}

// Rebinding moves the grab: the old key is let go.
TEST_F(ShortcutGrabOnX11, RebindingReleasesTheOldKey) {
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_EQ(bind("Ctrl+Alt+C"), "bound Ctrl+Alt+C");
    ASSERT_EQ(bind("Ctrl+Alt+X"), "bound Ctrl+Alt+X");
    EXPECT_EQ(heldElsewhere(), 0);
}

// Another program holding the key in any one lock state makes it taken, and then none of the
// states stays grabbed by us (a half grab would swallow the key in some states only).
class ShortcutTakenOnX11 : public ShortcutGrabOnX11, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(ShortcutTakenOnX11, IsTakenAndLeavesNothingGrabbed) {
    if (IsSkipped() || HasFatalFailure())
        return;
    const auto held = std::uint16_t(kCtrlAlt | GetParam());
    ASSERT_TRUE(grabKey(held, /*keep=*/true));
    const std::string answer = bind("Ctrl+Alt+C");
    EXPECT_EQ(answer, "taken Ctrl+Alt+C is taken by another program: choose another key");
    ungrabKey(held);
    EXPECT_EQ(heldElsewhere(), 0) << "after " << answer;
}

INSTANTIATE_TEST_SUITE_P(LockStates, ShortcutTakenOnX11, ::testing::ValuesIn(kLockStates),
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                             switch (info.param) {
                             case 0:
                                 return std::string("NoLock");
                             case kCapsLock:
                                 return std::string("CapsLock");
                             case kNumLock:
                                 return std::string("NumLock");
                             default:
                                 return std::string("CapsAndNumLock");
                             }
                         });

} // namespace
