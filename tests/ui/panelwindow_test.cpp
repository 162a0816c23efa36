/*
 * Checks the panel's window side at three levels: pure geometry, command-line parsing and real
 * windows. The placement and parsing cases call static functions with fixed input, so they need no
 * window. The Windows tests show real widgets and wait for the platform to expose them before they
 * look at size, state or focus. The restore test drives a whole HuewickApp and has to find its
 * window through QApplication.
 */
#include "uitestsupport.h"

#include "ui/huewickapp.h"
#include "ui/panelwindow.h"
#include "ui/previewwindow.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTest>

using namespace huewick;
using namespace huewick::testing;

namespace {

// A null anchor rectangle means the icon's place is unknown, and an empty pointer that there is no
// pointer position to fall back on.
struct Placement {
    const char* what;
    QRect anchor;
    std::optional<QPoint> pointer;
    QRect expected;
};

const QRect kScreen(0, 0, 1920, 1080);
const QRect kAvailable(0, 32, 1920, 1048); // a 32-pixel panel at the top
const QSize kPanel(448, 680);

class PanelPlacement : public ::testing::TestWithParam<Placement> {};

TEST_P(PanelPlacement, StaysInsideTheAvailableArea) {
    const Placement& p = GetParam();
    const QRect placed = PanelWindow::placement(kPanel, p.anchor, p.pointer, kAvailable);
    EXPECT_EQ(placed, p.expected) << p.what;
    EXPECT_TRUE(kAvailable.contains(placed)) << p.what;
}

// The expected values show a gap of 6 and centring on QRect::center(), which rounds down here: for
// the icon at 900, (900 + 923) / 2 = 911, less 224 is 687, and y is 4 + 24 + 6 = 34. At the right
// end 1901 - 224 = 1677 is cut to 1920 - 448 = 1472. Above the bottom icon y is 1050 - 6 - 680 =
// 364.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPlacement,
    ::testing::Values(
        Placement{"under an icon in the middle of a top panel", QRect(900, 4, 24, 24), std::nullopt, QRect(687, 34, 448, 680)},
        Placement{"under an icon at the right end: pushed in", QRect(1890, 4, 24, 24), std::nullopt, QRect(1472, 34, 448, 680)},
        Placement{"above an icon of a bottom panel", QRect(100, 1050, 24, 24), std::nullopt, QRect(0, 364, 448, 680)},
        Placement{"near the pointer when the icon's place is unknown", QRect(), QPoint(1000, 10), QRect(776, 32, 448, 680)},
        Placement{"pointer at the bottom: above it", QRect(), QPoint(500, 1000), QRect(276, 314, 448, 680)},
        Placement{"nothing known: top right", QRect(), std::nullopt, QRect(1466, 38, 448, 680)}));

TEST(HuewickAppOptions, OnlyExactSwitchesCount) {
    struct Case {
        QStringList arguments;
        bool preview;
        bool autostart;
        bool sample = false;
    };
    const std::vector<Case> cases{
        {{"huewick"}, false, false},
        {{"huewick", "--preview-window"}, true, false},
        {{"huewick", "--autostart"}, false, true},
        {{"huewick", "--preview-window=1"}, false, false},
        {{"huewick", "--Preview-Window"}, false, false},
        {{"--preview-window"}, false, false}, // the program name is not an argument
        {{"huewick", "x", "--preview-window", "--autostart"}, true, true},
        {{"huewick", "--sample"}, false, false, true},
        {{"huewick", "--sample=1"}, false, false, false},
    };
    for (const Case& c : cases) {
        const auto options = HuewickApp::parse(c.arguments);
        EXPECT_EQ(options.previewWindow, c.preview) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.autostart, c.autostart) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.sample, c.sample) << c.arguments.join(' ').toStdString();
    }
}

class Windows : public PanelTest {};

TEST_F(Windows, PreviewIsAFixedTitledWindowAndTrayPanelHidesOnEscape) {
    auto model = makeModel();
    PreviewWindow preview(model.get());
    preview.present();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Huewick Preview"));
    EXPECT_EQ(preview.size(), QSize(448, 680));
    EXPECT_EQ(preview.minimumSize(), preview.maximumSize()) << "not resizable";

    auto second = makeModel();
    PanelWindow panel(second.get(), PanelWindow::Kind::trayPanel);
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool shares bits with other window types, so the type is isolated by the mask and
    // compared whole; a plain bit test would also match a popup or a dialog.
    EXPECT_EQ(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    panel.showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.size(), QSize(448, 680));
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
}

// Without a tray the panel is a plain window; a second launch brings it back from the taskbar.
TEST_F(Windows, ASecondLaunchRestoresAMinimisedPlainWindow) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this platform has a tray: the panel would not be a plain window";
    HuewickApp shell(HuewickApp::Options{});
    shell.start();
    auto* window = qobject_cast<PanelWindow*>(QApplication::activeWindow());
    // activeWindow() is null until the platform activates the window, so a visible PanelWindow
    // serves instead; the first hit ends the search.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!window && widget->isVisible())
            window = qobject_cast<PanelWindow*>(widget);
    ASSERT_NE(window, nullptr) << "no plain window opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    shell.activate({QStringLiteral("huewick")}, QStringLiteral("launcher-1_TIME4242"));
    // Qt counts a minimised window as visible, so this check alone would not prove a restore; the
    // next one does.
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized()) << "still iconic";
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "not focused";
}

} // namespace
