#include "../uitestsupport.h"

#include "../../platform/services_testsupport.h"
#include "testnames.h"

#include "platform/desktopwindow.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/utilityfooter.h"
#include "ui/panel/workspacepicker.h"
#include "ui/shell/afterfirstframe.h"
#include "ui/shell/huewickapp.h"
#include "ui/shell/panelwindow.h"
#include "ui/shell/previewwindow.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace huewick;
using namespace huewick::testing;

namespace {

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

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelPlacement,
    ::testing::Values(
        Placement{"under an icon in the middle of a top panel", QRect(900, 4, 24, 24), std::nullopt,
                  QRect(687, 34, 448, 680)},
        Placement{"under an icon at the right end: pushed in", QRect(1890, 4, 24, 24), std::nullopt,
                  QRect(1472, 34, 448, 680)},
        Placement{"above an icon of a bottom panel", QRect(100, 1050, 24, 24), std::nullopt,
                  QRect(0, 364, 448, 680)},
        Placement{"near the pointer when the icon's place is unknown", QRect(), QPoint(1000, 10),
                  QRect(776, 32, 448, 680)},
        Placement{"pointer at the bottom: above it", QRect(), QPoint(500, 1000), QRect(276, 314, 448, 680)},
        Placement{"nothing known: top right", QRect(), std::nullopt, QRect(1466, 38, 448, 680)},
        // Above it would leave the screen, and pushed back down it would cover the icon: beside it.
        Placement{"beside an icon half way down a tray on the right", QRect(1890, 520, 24, 24), std::nullopt,
                  QRect(1436, 400, 448, 680)},
        Placement{"under an icon of a top tray with no strut", QRect(900, 0, 24, 24), std::nullopt,
                  QRect(687, 32, 448, 680)}),
    huewick::test::NamedByWhat());

// Where the work area is lower than the panel, only the workspace gives up height: header, picker
// and footer (here 264 together) stay whole.
TEST(PanelHeight, OnlyTheWorkspaceGivesUpHeight) {
    struct Case {
        int available;
        int fixedParts;
        int expected;
    };
    for (const Case& c : std::vector<Case>{{1048, 264, 680},
                                           {680, 264, 680},
                                           {666, 264, 666}, // 1000 px at 1.5
                                           {325, 264, 325}, // 1000 px less a taskbar at 3
                                           {265, 264, 265},
                                           {200, 264, 264}}) // not even those fit: they stay whole
        EXPECT_EQ(HuewickView::fittedHeight(c.available, c.fixedParts), c.expected)
            << c.available << " for " << c.fixedParts;
}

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
    EXPECT_EQ(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    panel.showPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.size(), QSize(448, std::min(680, panel.screen()->availableGeometry().height())));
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
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (!window && widget->isVisible())
            window = qobject_cast<PanelWindow*>(widget);
    ASSERT_NE(window, nullptr) << "no plain window opened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());

    shell.activate({QStringLiteral("huewick")}, QStringLiteral("launcher-1_TIME4242"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized()) << "still iconic";
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "not focused";
}

// A cold `huewick --sample` makes the model and starts the pick, and builds no panel for it; the
// tray waits for the picker (here, with a sampler that never says it shows, for the pick's end or
// the fallback). Without a tray the plain window opens once the pick is over, never over the
// loupe, and shows what was picked; the pick went to the clipboard and the recent colours too.
TEST_F(Windows, ASampleStartBuildsThePanelOnlyOnceThePickIsOverAndItShowsThePick) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this platform has a tray: the panel would stay hidden after the pick";
    struct Case {
        const char* what;
        bool picked;
        bool waitForFallback; // the pick outlasts the tray's wait
    };
    for (const Case& c : {Case{"picked after the tray's wait ran out", true, true},
                          Case{"cancelled at once", false, false}}) {
        SCOPED_TRACE(c.what);
        m_sampler->pending.clear();
        m_pasteboard->texts.clear();
        QFile::remove(recentPath());
        HuewickApp::Options options;
        options.sample = true;
        using State = HuewickApp::ShellState;
        HuewickApp shell(options, [this](QObject* parent) {
            HuewickModel* model = makeModel().release();
            model->setParent(parent);
            return model;
        });
        shell.start();
        spin(30);
        HuewickModel* model = shell.panelModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->isSampling());
        ASSERT_EQ(m_sampler->pending.size(), 1u);
        EXPECT_EQ(shell.builtPanel(), nullptr) << "the panel was built for the pick";
        EXPECT_TRUE(shell.trayStartPending());
        // Whether this desktop can sample is the pick's own answer: nothing waits for it here.
        EXPECT_EQ(shell.shellState(), State::trayBehindPick);
        if (c.waitForFallback) {
            spin(HuewickApp::kTrayDelayFallbackMilliseconds + 100);
            EXPECT_FALSE(shell.trayStartPending());
            EXPECT_EQ(shell.shellState(), State::windowBehindPick);
            EXPECT_EQ(shell.builtPanel(), nullptr) << "the plain window came over the loupe";
        }
        EXPECT_FALSE(QApplication::quitOnLastWindowClosed()) << "closing the loupe would end the program";

        auto done = std::move(m_sampler->pending.front());
        m_sampler->pending.clear();
        const RGBAColor pickedColor = *RGBAColor::fromHex("#1A7F5A");
        done(c.picked ? SampleResult{SampleOutcome::picked, pickedColor}
                      : SampleResult{SampleOutcome::cancelled, std::nullopt});
        spin(30);
        PanelWindow* panel = shell.builtPanel();
        ASSERT_NE(panel, nullptr) << "no plain window after the pick";
        EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        EXPECT_FALSE(shell.trayStartPending());
        EXPECT_EQ(shell.shellState(), State::window);
        EXPECT_TRUE(QApplication::quitOnLastWindowClosed());
        auto* hex = find<QLabel>(panel, QStringLiteral("sourceHex"));
        ASSERT_NE(hex, nullptr);
        EXPECT_EQ(hex->text(), c.picked ? QStringLiteral("#1A7F5A") : QStringLiteral("#6E56CF"));
        EXPECT_EQ(m_pasteboard->texts,
                  c.picked ? std::vector<std::string>{"#1A7F5A"} : std::vector<std::string>{});
        const std::vector<NamedColor> recent = model->recentColors();
        ASSERT_EQ(recent.size(), c.picked ? 1u : 0u);
        if (c.picked) {
            EXPECT_EQ(recent.front().color.hex(), "#1A7F5A");
        }
        panel->hide();
    }
}

// A pick where this desktop cannot sample: asked of a running Huewick whose panel is hidden, the
// panel opens and says why; the pick of a `--sample` start ends the program instead (it says why
// on standard error), and no window opens for it.
TEST_F(Windows, APickWhereNothingCanSampleOpensThePanelUnlessItWasTheStartsPick) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this platform has a tray: the shell would not open its plain window";
    const auto factory = [this](QObject* parent) {
        HuewickModel* model = makeModel().release();
        model->setParent(parent);
        return model;
    };
    const auto answerUnavailable = [this] {
        ASSERT_EQ(m_sampler->pending.size(), 1u);
        auto done = std::move(m_sampler->pending.front());
        m_sampler->pending.clear();
        done(SampleResult{SampleOutcome::unavailable, std::nullopt});
        spin(50);
    };
    {
        SCOPED_TRACE("a running Huewick");
        m_sampler->pending.clear();
        HuewickApp shell(HuewickApp::Options{}, factory);
        shell.start();
        spin(30);
        PanelWindow* panel = shell.builtPanel();
        ASSERT_NE(panel, nullptr);
        panel->hide();
        shell.activate({QStringLiteral("huewick"), QStringLiteral("--sample")});
        spin(30);
        answerUnavailable();
        EXPECT_TRUE(panel->isVisible()) << "the panel did not open to say why";
        EXPECT_EQ(shell.panelModel()->status(), QString::fromLatin1(HuewickModel::kSamplingUnavailable));
        panel->hide();
    }
    {
        SCOPED_TRACE("a --sample start");
        m_sampler->pending.clear();
        HuewickApp::Options options;
        options.sample = true;
        HuewickApp shell(options, factory);
        shell.start();
        spin(30);
        answerUnavailable();
        spin(HuewickApp::kTrayDelayFallbackMilliseconds + 100);
        EXPECT_EQ(shell.builtPanel(), nullptr) << "a window opened on the way out";
    }
}

// Watches a window's frames: whether one came (its exposure, an UpdateRequest where a top-level
// widget paints and flushes, or its Paint), and, when told, swallows them all, as a desktop that
// maps a window but never exposes it would.
class FrameWatch : public QObject {
  public:
    explicit FrameWatch(QWidget* window, bool swallow) : m_swallow(swallow) {
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle())
            handle->installEventFilter(this);
    }
    bool framed = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest && event->type() != QEvent::Paint &&
            event->type() != QEvent::Expose)
            return false;
        framed = !m_swallow;
        return m_swallow;
    }

  private:
    bool m_swallow;
};

// What waits for a window's first frame runs right after it, also where the window's own widget
// never paints (its child covers it wholly, as the panel's view covers the preview window) and no
// UpdateRequest follows; not only once the fallback, set here beyond the test's patience, ran out.
TEST_F(Windows, WhatWaitsForTheFirstFrameRunsAfterItWhereAChildCoversTheWindow) {
    for (const bool covered : {true, false}) {
        SCOPED_TRACE(covered ? "a child covers the window" : "the window paints itself");
        QWidget window;
        window.resize(200, 120);
        if (covered) {
            auto* child = new QWidget(&window);
            child->setAutoFillBackground(true);
            child->setGeometry(window.rect());
        } else {
            window.setAutoFillBackground(true);
        }
        bool ran = false;
        ui::afterFirstFrame(
            &window, [&] { ran = true; }, /*fallbackMilliseconds=*/600000);
        window.show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 20000)) << "it waited for the fallback";
    }
}

// The app reads the saved palettes only once its window has shown a first frame, so a large file
// never holds the window back; where no frame ever comes, it reads them after a short delay anyway.
TEST_F(Windows, SavedPalettesAreReadAfterTheFirstFrameOrItsFallback) {
    for (const bool framesCome : {true, false}) {
        SCOPED_TRACE(framesCome ? "frames come" : "no frame comes");
        writeSavedPalettes(3);
        HuewickApp shell(HuewickApp::Options{/*previewWindow=*/true});
        shell.start();
        auto* model = shell.findChild<HuewickModel*>();
        ASSERT_NE(model, nullptr);
        PreviewWindow* window = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!window && widget->isVisible())
                window = qobject_cast<PreviewWindow*>(widget);
        ASSERT_NE(window, nullptr) << "no preview window opened";
        EXPECT_TRUE(model->savedPalettes().empty()) << "read before the window had a chance to show";

        // Installed after the app's own watcher, so it sees each frame request first.
        FrameWatch watch(window, /*swallow=*/!framesCome);
        bool framedWhenRead = false;
        QObject::connect(model, &HuewickModel::savedPalettesChanged, [&] { framedWhenRead = watch.framed; });
        // Bounded by the test runner's timeout.
        while (model->savedPalettes().size() != 3)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(framedWhenRead, framesCome);
        window->hide();
    }
}

// On a screen lower than the panel the panel keeps its width and becomes as tall as the screen
// allows; the workspace gives up the height, and header, picker and footer stay whole and on the
// screen. The screen is set up for a child run of this test binary (one screen per process).
TEST_F(Windows, OnALowScreenThePanelFitsAndItsButtonsStayReachable) {
    if (!qEnvironmentVariableIsSet("HUEWICK_TEST_LOW_SCREEN")) {
        struct Screen {
            const char* what;
            int width, height;
            const char* scale;
        };
        for (const Screen& screen :
             {Screen{"1600×1000 at scale 2 (800×500)", 1600, 1000, "2"},
              Screen{"1024×600 at scale 1", 1024, 600, "1"},
              Screen{"1920×1080 at scale 1.75", 1920, 1080, "1.75"},
              Screen{"1600×1000 at scale 1.5 (1067×667, rounded up)", 1600, 1000, "1.5"},
              Screen{"1600×1000 at scale 3 (533×333)", 1600, 1000, "3"}}) {
            QTemporaryDir dir;
            QFile config(dir.filePath(QStringLiteral("screens.json")));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(
                QStringLiteral(R"({"screens": [{"name": "low", "x": 0, "y": 0, "width": %1, "height": %2,
                                           "logicalDpi": 96, "logicalBaseDpi": 96}]})")
                    .arg(screen.width)
                    .arg(screen.height)
                    .toUtf8());
            config.close();
            QProcess child;
            QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
            environment.insert(QStringLiteral("HUEWICK_TEST_LOW_SCREEN"),
                               QStringLiteral("%1x%2").arg(screen.width).arg(screen.height));
            environment.insert(QStringLiteral("HUEWICK_TEST_OWN_SCALE"), QStringLiteral("1"));
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                               QStringLiteral("offscreen:configfile=") + config.fileName());
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(screen.scale));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral(
                            "--gtest_filter=Windows.OnALowScreenThePanelFitsAndItsButtonsStayReachable")});
            ASSERT_TRUE(child.waitForFinished(60000));
            EXPECT_EQ(child.exitCode(), 0) << screen.what << ":\n" << child.readAll().toStdString();
        }
        return;
    }
    for (const PanelWindow::Kind kind : {PanelWindow::Kind::trayPanel, PanelWindow::Kind::plainWindow}) {
        const char* what = kind == PanelWindow::Kind::trayPanel ? "tray panel" : "plain window";
        auto model = makeModel();
        PanelWindow panel(model.get(), kind);
        panel.showPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        const QRect available = panel.screen()->availableGeometry();
        ASSERT_LT(available.height(), 680) << "this check needs a screen lower than the panel";
        EXPECT_EQ(panel.width(), 448) << what;
        EXPECT_TRUE(available.contains(panel.frameGeometry())) << what << " runs off the screen";
        // In device pixels as Qt maps a window (position and size each rounded), inside the screen.
        const QStringList device = qEnvironmentVariable("HUEWICK_TEST_LOW_SCREEN").split(QLatin1Char('x'));
        if (device.size() == 2 && kind == PanelWindow::Kind::trayPanel) {
            const qreal scale = panel.devicePixelRatioF();
            const QRect frame = panel.frameGeometry();
            const auto qtRound = [scale](int v) { return int(std::lround(v * scale)); };
            EXPECT_LE(qtRound(frame.left()) + qtRound(frame.width()), device[0].toInt())
                << what << " runs off the screen's right edge by device pixels";
            EXPECT_LE(qtRound(frame.top()) + qtRound(frame.height()), device[1].toInt())
                << what << " runs off the screen's bottom by device pixels";
        }
        HuewickView* view = panel.view();
        for (QWidget* part : {static_cast<QWidget*>(view->header()), static_cast<QWidget*>(view->picker()),
                              static_cast<QWidget*>(view->footer())}) {
            const QRect onScreen(part->mapToGlobal(QPoint(0, 0)), part->size());
            EXPECT_TRUE(available.contains(onScreen))
                << what << ": " << part->metaObject()->className() << " is cut";
            EXPECT_GE(part->height(), part->sizeHint().height())
                << what << ": " << part->metaObject()->className() << " is squeezed";
        }
        auto* save = find<QWidget>(&panel, QStringLiteral("saveButton"));
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(available.contains(QRect(save->mapToGlobal(QPoint(0, 0)), save->size())))
            << what << ": Save + Install cannot be reached";
        panel.hide();
    }
}

// A window manager that publishes no work area (i3) leaves Qt's available area the whole screen:
// the panel still keeps off the docks' struts, here a 20-pixel bar along the bottom (as i3bar's),
// when the tray is used at the bottom of the screen.
TEST_F(Windows, WithoutAWorkAreaThePanelKeepsOffTheDocks) {
    if (!qEnvironmentVariableIsSet("HUEWICK_TEST_STRUT")) {
        for (const char* tool : {"Xvfb", "display", "xprop", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << "needs " << tool
                             << " (Debian packages xvfb, imagemagick, x11-utils, xdotool)";
        huewick::test::PrivateDisplay x(QStringLiteral("1600x1000x24"));
        ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
        QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        const auto run = [&](const QString& program, const QStringList& arguments) {
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            process.waitForFinished(15000);
            return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        };
        QProcess dock;
        dock.setProcessEnvironment(environment);
        dock.start(QStringLiteral("display"),
                   {QStringLiteral("-borderwidth"), QStringLiteral("0"), QStringLiteral("-title"),
                    QStringLiteral("fake-bar"), QStringLiteral("-geometry"), QStringLiteral("+0+980"),
                    QStringLiteral("-size"), QStringLiteral("1600x20"), QStringLiteral("xc:gray")});
        const QString id =
            run(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                 QStringLiteral("--name"), QStringLiteral("fake-bar")})
                .section(QLatin1Char('\n'), 0, 0);
        ASSERT_FALSE(id.isEmpty()) << "the bar did not show";
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), id, QStringLiteral("-f"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
             QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WM_STRUT_PARTIAL"),
             QStringLiteral("0,0,0,20,0,0,0,0,0,0,0,1599")});
        for (const char* scale : {"1", "1.5", "3"}) {
            QProcess child;
            QProcessEnvironment childEnvironment = environment;
            childEnvironment.insert(QStringLiteral("HUEWICK_TEST_STRUT"), QStringLiteral("1"));
            childEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            childEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
            child.setProcessEnvironment(childEnvironment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=Windows.WithoutAWorkAreaThePanelKeepsOffTheDocks")});
            ASSERT_TRUE(child.waitForFinished(60000));
            EXPECT_EQ(child.exitCode(), 0) << "scale " << scale << ":\n" << child.readAll().toStdString();
        }
        dock.kill();
        dock.waitForFinished(3000);
        return;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen->devicePixelRatio();
    const QRect area = DesktopWindow::workArea(screen);
    EXPECT_LE(std::lround((area.bottom() + 1) * scale), 980) << "the work area covers the bar";
    EXPECT_GE(std::lround((area.bottom() + 1) * scale), 980 - 2 * scale) << "the work area stops short";
    auto model = makeModel();
    PanelWindow panel(model.get(), PanelWindow::Kind::trayPanel);
    // The pointer on the bar, where its tray is.
    panel.showPanel({QRect(), QPoint(int(1590 / scale), int(990 / scale))});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect frame = panel.frameGeometry();
    EXPECT_LE(std::lround(frame.top() * scale) + std::lround(frame.height() * scale), 980)
        << "the panel covers the bar: " << frame.y() << "+" << frame.height() << " at " << scale;
    EXPECT_LE(std::lround(frame.left() * scale) + std::lround(frame.width() * scale), 1600)
        << "the panel runs off the right edge";
    EXPECT_EQ(panel.width(), 448);
    panel.hide();
}

// Window managers that keep the focus where it was on a click on the root window (fluxbox, icewm,
// i3; here none at all) leave the panel active: a press on the bare desktop or on a dock still
// closes it. A press inside it, or on another program's window (where a drag into the panel may
// start), does not.
TEST_F(Windows, APressOnTheBareDesktopClosesTheTrayPanel) {
    if (!qEnvironmentVariableIsSet("HUEWICK_TEST_DESKTOP_PRESS")) {
        for (const char* tool : {"Xvfb", "display", "xprop", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << "needs " << tool
                             << " (Debian packages xvfb, imagemagick, x11-utils, xdotool)";
        huewick::test::PrivateDisplay x(QStringLiteral("1600x1000x24"));
        ASSERT_TRUE(x.isRunning()) << x.error().toStdString();
        QProcess child;
        QProcessEnvironment environment = huewick::test::desktoplessEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x.display());
        environment.insert(QStringLiteral("HUEWICK_TEST_DESKTOP_PRESS"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=Windows.APressOnTheBareDesktopClosesTheTrayPanel")});
        ASSERT_TRUE(child.waitForFinished(90000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
        return;
    }
    const auto run = [](const QStringList& arguments) {
        QProcess process;
        process.start(arguments.first(), arguments.mid(1));
        process.waitForFinished(15000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    };
    // Another program's window and a dock, both on the left half.
    QProcess other;
    other.start(QStringLiteral("display"),
                {QStringLiteral("-borderwidth"), QStringLiteral("0"), QStringLiteral("-title"),
                 QStringLiteral("other-program"), QStringLiteral("-geometry"), QStringLiteral("+0+0"),
                 QStringLiteral("-size"), QStringLiteral("300x300"), QStringLiteral("xc:white")});
    QProcess dock;
    dock.start(QStringLiteral("display"),
               {QStringLiteral("-borderwidth"), QStringLiteral("0"), QStringLiteral("-title"),
                QStringLiteral("fake-dock"), QStringLiteral("-geometry"), QStringLiteral("+0+960"),
                QStringLiteral("-size"), QStringLiteral("600x40"), QStringLiteral("xc:gray")});
    const auto windowNamed = [&](const char* name) {
        return run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--sync"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QString::fromLatin1(name)})
            .section(QLatin1Char('\n'), 0, 0);
    };
    ASSERT_FALSE(windowNamed("other-program").isEmpty());
    const QString dockId = windowNamed("fake-dock");
    ASSERT_FALSE(dockId.isEmpty());
    run({QStringLiteral("xprop"), QStringLiteral("-id"), dockId, QStringLiteral("-f"),
         QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("32a"), QStringLiteral("-set"),
         QStringLiteral("_NET_WM_WINDOW_TYPE"), QStringLiteral("_NET_WM_WINDOW_TYPE_DOCK")});

    struct Press {
        const char* what;
        QPoint at;
        bool closes;
    };
    auto model = makeModel();
    PanelWindow panel(model.get(), PanelWindow::Kind::trayPanel);
    for (const Press& press :
         {Press{"inside the panel", QPoint(1500, 500), false},
          Press{"on another program's window", QPoint(150, 150), false},
          Press{"on the bare desktop", QPoint(800, 500), true}, Press{"on a dock", QPoint(300, 980), true}}) {
        panel.showPanel({QRect(), QPoint(1590, 10)}); // at the top right
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel)) << press.what;
        ASSERT_TRUE(panel.frameGeometry().contains(QPoint(1500, 500))) << "the panel is not where it was put";
        QTest::qWait(100);
        run({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(press.at.x()),
             QString::number(press.at.y()), QStringLiteral("click"), QStringLiteral("1")});
        if (press.closes) {
            EXPECT_TRUE(huewick::test::waitUntil([&] { return !panel.isVisible(); }, 5000))
                << press.what << ": the panel stayed open";
        } else {
            QTest::qWait(500);
            EXPECT_TRUE(panel.isVisible()) << press.what << ": the panel closed";
        }
        panel.hide();
        QTest::qWait(400); // past the guard against a tray click that reopens it
    }
    for (QProcess* process : {&other, &dock}) {
        process->kill();
        process->waitForFinished(3000);
    }
}

// The panel opens where the tray was used, not wherever the pointer has gone since (after a pick,
// a second launch or the menu's "Sample Color").
TEST_F(Windows, TheTrayPanelOpensAtTheTraysActivationNotAtTheLaterPointer) {
    auto model = makeModel();
    PanelWindow panel(model.get(), PanelWindow::Kind::trayPanel);
    const QRect available = panel.screen()->availableGeometry();
    const QPoint activation(available.left() + 40, available.bottom() - 10); // a tray at the bottom left
    QCursor::setPos(available.topRight());                                   // the pointer since then
    panel.showPanel(PanelWindow::Anchor{QRect(), activation});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.frameGeometry(), PanelWindow::placement(panel.size(), QRect(), activation, available));
    EXPECT_LT(panel.frameGeometry().left(), available.center().x()) << "opened at the later pointer";
    panel.hide();
}

} // namespace
