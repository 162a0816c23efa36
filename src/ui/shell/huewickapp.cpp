#include "ui/shell/huewickapp.h"

#include "model/appsettings.h"
#include "model/huewickmodel.h"
#include "palette/defaultsource.h"
#include "platform/colorlistinstaller.h"
#include "platform/colorpasteboard.h"
#include "platform/colorsamplerservice.h"
#include "platform/desktoptrayhostprobe.h"
#include "platform/exportfiledialog.h"
#include "platform/imagedecoder.h"
#include "platform/imagefiledialog.h"
#include "platform/portalglobalshortcuts.h"
#include "platform/systemcolorsdialog.h"
#include "platform/trayhostwait.h"
#include "platform/x11shortcutgrab.h"
#include "ui/shell/afterfirstframe.h"
#include "ui/shell/panelwindow.h"
#include "ui/shell/previewwindow.h"
#include "ui/widgets/symbolicon.h"

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <utility>

namespace huewick {

namespace {
constexpr int kTrayWaitMilliseconds = 10000;

using State = HuewickApp::ShellState;

bool panelAfterPick(State state) {
    switch (state) {
    case State::startingThenPanel:
    case State::trayBehindPickThenPanel:
    case State::trayThenPanel:
    case State::windowBehindPickThenPanel:
    case State::windowThenPanel:
        return true;
    case State::starting:
    case State::trayBehindPick:
    case State::tray:
    case State::windowBehindPick:
    case State::window:
        return false;
    }
    return false;
}

// The same stage of the tray, with or without the panel opening once the pick ends.
State withPanelAfterPick(State state, bool panel) {
    switch (state) {
    case State::starting:
    case State::startingThenPanel:
        return panel ? State::startingThenPanel : State::starting;
    case State::trayBehindPick:
    case State::trayBehindPickThenPanel:
        return panel ? State::trayBehindPickThenPanel : State::trayBehindPick;
    case State::tray:
    case State::trayThenPanel:
        return panel ? State::trayThenPanel : State::tray;
    case State::windowBehindPick:
    case State::windowBehindPickThenPanel:
        return panel ? State::windowBehindPickThenPanel : State::windowBehindPick;
    case State::window:
    case State::windowThenPanel:
        return panel ? State::windowThenPanel : State::window;
    }
    return state;
}

// The tray's stage `stage` (a value without `ThenPanel`), keeping whether the panel opens after
// the pick.
State movedTo(State from, State stage) {
    return withPanelAfterPick(stage, panelAfterPick(from));
}

bool isStage(State state, State stage) {
    return withPanelAfterPick(state, false) == stage;
}

// Reads the model's saved palettes right after the window's first frame is on screen, so that a
// large file never holds the panel back.
void readSavedAfterFirstFrame(QWidget* window, HuewickModel* model) {
    ui::afterFirstFrame(window, [model = QPointer<HuewickModel>(model)] {
        if (model)
            model->loadSavedPalettes();
    });
}
} // namespace

HuewickApp::Options HuewickApp::parse(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--preview-window"))
            options.previewWindow = true;
        else if (arguments[i] == QLatin1String("--autostart"))
            options.autostart = true;
        else if (arguments[i] == QLatin1String("--sample"))
            options.sample = true;
    }
    return options;
}

HuewickApp::HuewickApp(Options options, QObject* parent) : HuewickApp(options, nullptr, parent) {}

HuewickApp::HuewickApp(Options options, ModelFactory makeModel, QObject* parent)
    : QObject(parent), m_options(options), m_makeModel(std::move(makeModel)) {}

HuewickApp::~HuewickApp() {
    delete m_panel;
    delete m_preview;
    delete m_trayMenu;
}

HuewickModel* HuewickApp::makeModel(QObject* parent, ColorSamplerService** samplerOut) {
    auto sampler = std::make_shared<ColorSamplerService>();
    if (samplerOut)
        *samplerOut = sampler.get();
    HuewickModel::Services services{PalettePersistence(PalettePersistence::defaultPath()),
                                    std::make_shared<ColorListInstaller>(),
                                    std::make_shared<ColorPasteboard>(),
                                    sampler,
                                    /*loadLater=*/true,
                                    std::make_shared<SystemColorsDialog>()};
    services.recentColors = RecentColorsStore();
    services.exportChooser = std::make_shared<ExportFileDialog>();
    services.desktopFolders = DesktopThemeApplier::defaultFolders();
    services.settings = SettingsStore();
    services.autostart = AutostartEntry();
    services.imageDecoder = std::make_shared<ImageDecoder>();
    services.imageFiles = std::make_shared<ImageFileDialog>();
    return new HuewickModel(defaultSource(), std::move(services), parent);
}

void HuewickApp::start() {
    if (m_options.previewWindow)
        showPreview();
    if (!m_options.sample) {
        if (m_options.autostart)
            waitForTray();
        else
            startTray();
        return;
    }
    // `huewick --sample` with no Huewick running: the loupe (or the portal's picker) first, with
    // only the model behind it; the tray's icon and menu, and the panel, wait until it shows.
    // Until the tray is decided, closing the loupe must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    if (m_options.autostart) {
        waitForTray(); // it waits for the tray host anyway
    } else {
        m_state = movedTo(m_state, State::trayBehindPick);
        QTimer::singleShot(kTrayDelayFallbackMilliseconds, this, &HuewickApp::startPendingTray);
    }
    m_startPickRunning = !m_options.previewWindow;
    sampleToClipboard();
}

bool HuewickApp::trayStartPending() const {
    return isStage(m_state, State::trayBehindPick);
}

void HuewickApp::startPendingTray() {
    if (!trayStartPending() || m_leaving)
        return;
    m_state = movedTo(m_state, State::starting); // decided by startTray, now
    startTray();
}

void HuewickApp::waitForTray() {
    // Qt decides once per process whether a tray exists; at login the panel's tray host may come
    // up after us (and a StatusNotifierWatcher before any host), so ask before Qt does.
    m_trayProbe = new DesktopTrayHostProbe(this);
    m_trayWait = new TrayHostWait(*m_trayProbe, QDeadlineTimer(kTrayWaitMilliseconds), this);
    connect(m_trayWait, &TrayHostWait::finished, this, [this] {
        m_trayWait->deleteLater();
        m_trayWait = nullptr;
        m_trayProbe->deleteLater();
        m_trayProbe = nullptr;
        startTray();
    });
    m_trayWait->start();
}

void HuewickApp::startTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::fprintf(stderr,
                     "huewick: no system tray on this desktop (no StatusNotifier host or XEmbed tray); "
                     "opening Huewick as a window instead\n");
        // Over a loupe the window would only be in the way (and take its keys): it opens once the
        // pick is over.
        if (m_panelModel && m_panelModel->isSampling()) {
            m_state = movedTo(m_state, State::windowBehindPick);
        } else {
            m_state = movedTo(m_state, State::window);
            openPlainWindow();
        }
        return;
    }
    m_state = movedTo(m_state, State::tray);
    QApplication::setQuitOnLastWindowClosed(false);
    m_trayMenu = new QMenu;
    m_trayMenu->addAction(QStringLiteral("Open Huewick"), this, [this] {
        noteTrayActivation();
        showPanel();
    });
    m_trayMenu->addAction(QStringLiteral("Sample Color"), this, [this] {
        noteTrayActivation();
        sampleFromMenu();
    });
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(QStringLiteral("Quit Huewick"), qApp, &QCoreApplication::quit,
                          Qt::QueuedConnection);
    m_tray = new QSystemTrayIcon(ui::SymbolIcon::trayIcon(), this);
    m_tray->setToolTip(QStringLiteral("Huewick"));
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            togglePanel();
    });
    m_tray->show();
    if (m_options.openPanel)
        showPanel();
    // A Sample shortcut works from the start, not only once the panel has been open: its model
    // (which binds the key) is made now when one is set.
    if (!SettingsStore().load().settings.shortcut.isEmpty())
        model();
}

void HuewickApp::openPlainWindow() {
    QApplication::setQuitOnLastWindowClosed(true);
    // The preview window already is the panel in a window; a second one would only repeat it.
    if (!m_options.previewWindow)
        showPanel();
}

HuewickModel* HuewickApp::model() {
    if (!m_panelModel) {
        // The panel's model is made the first time the panel or a pick needs it.
        if (m_makeModel) {
            m_panelModel = m_makeModel(this);
        } else {
            ColorSamplerService* sampler = nullptr;
            m_panelModel = makeModel(this, &sampler);
            // The loupe (or the portal's picker) is on screen: now the tray may take its time.
            connect(sampler, &ColorSamplerService::pickerShown, this, &HuewickApp::startPendingTray);
        }
        // The panel's model binds the Sample shortcut; a press does what `huewick --sample` does.
        if (AppSettings* settings = m_panelModel->settings()) {
            connect(settings, &AppSettings::shortcutActivated, this, &HuewickApp::sampleToClipboard);
            // The portal's global shortcuts where the desktop offers them (Wayland desktops, and
            // X11 ones whose portal has them); else the X11 key grab. The question is asked without
            // waiting, and the binding is given once it is answered.
            QPointer<AppSettings> target(settings);
            PortalGlobalShortcuts::probe(QDBusConnection::sessionBus(), [target](bool offered) {
                if (!target)
                    return;
                if (offered)
                    target->setShortcutBinding(std::make_shared<PortalGlobalShortcuts>());
                else
                    target->setShortcutBinding(std::make_shared<X11ShortcutGrab>());
            });
        }
        connect(m_panelModel, &HuewickModel::samplingUnavailable, this, [this] {
            if (std::exchange(m_startPickRunning, false)) {
                // Nothing to stay on for: no panel was asked for, and none can help.
                m_leaving = true;
                reportSamplingUnavailable();
                QCoreApplication::exit(1);
                return;
            }
            // The panel says why and what to install, once the pick's end is through.
            m_state =
                withPanelAfterPick(m_state, panelAfterPick(m_state) || !(m_panel && m_panel->isVisible()));
        });
        connect(m_panelModel, &HuewickModel::isSamplingChanged, this, [this] {
            if (m_panelModel->isSampling())
                return;
            // The status (and samplingUnavailable) follow this change of the flag: what comes
            // after a pick waits for them.
            QTimer::singleShot(0, this, [this] {
                m_startPickRunning = false;
                if (m_leaving)
                    return;
                startPendingTray();
                if (isStage(m_state, State::windowBehindPick)) {
                    m_state = movedTo(m_state, State::window);
                    openPlainWindow();
                }
                if (panelAfterPick(m_state)) {
                    m_state = withPanelAfterPick(m_state, false);
                    if (!(m_panel && m_panel->isVisible()))
                        showPanel();
                }
            });
        });
    }
    return m_panelModel;
}

PanelWindow* HuewickApp::panel() {
    if (!m_panel) {
        // Whether it is a tray panel or a plain window depends on the tray.
        startPendingTray();
        if (m_panel) // a plain window opened by that
            return m_panel;
        HuewickModel* panelModel = model();
        const bool plainWindow = isStage(m_state, State::window) || isStage(m_state, State::windowBehindPick);
        m_panel = new PanelWindow(panelModel, plainWindow ? PanelWindow::Kind::plainWindow
                                                          : PanelWindow::Kind::trayPanel);
        readSavedAfterFirstFrame(m_panel, panelModel);
    }
    return m_panel;
}

void HuewickApp::noteTrayActivation() {
    // StatusNotifier hosts tell Qt where they were clicked, but Qt passes neither that nor the
    // icon's geometry on; the pointer right now is at the click (X11 only: Wayland keeps it).
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_trayPointer = QCursor::pos();
}

void HuewickApp::showPanel(const QString& activationToken) {
    panel()->showPanel({m_tray ? m_tray->geometry() : QRect(), m_trayPointer}, activationToken);
}

void HuewickApp::togglePanel() {
    noteTrayActivation();
    panel()->toggle({m_tray ? m_tray->geometry() : QRect(), m_trayPointer});
}

void HuewickApp::sampleFromMenu() {
    HuewickModel* panelModel = model();
    if (panelModel->isSampling())
        return;
    // The result shows in the panel, so it opens when the sampling ends (and is built then).
    m_state = withPanelAfterPick(m_state, !(m_panel && m_panel->isVisible()));
    panelModel->beginSampling();
}

void HuewickApp::sampleToClipboard() {
    // The picked colour becomes the panel model's source (the panel shows it whenever it opens)
    // and goes to the clipboard; nothing opens, and no panel is built, unless this desktop cannot
    // sample: then the panel shows why and what to install (samplingUnavailable).
    model()->beginSamplingToClipboard();
}

void HuewickApp::reportSamplingUnavailable() {
    std::fprintf(stderr, "huewick: %s. %s\n", HuewickModel::kSamplingUnavailable,
                 HuewickModel::kSamplingRemedy);
}

void HuewickApp::showPreview(const QString& activationToken) {
    if (!m_preview) {
        m_previewModel = m_makeModel ? m_makeModel(this) : makeModel(this);
        m_preview = new PreviewWindow(m_previewModel);
        readSavedAfterFirstFrame(m_preview, m_previewModel);
    }
    m_preview->present(activationToken);
}

void HuewickApp::activate(const QStringList& arguments, const QString& activationToken) {
    const Options options = parse(arguments);
    if (options.sample)
        sampleToClipboard();
    else if (options.previewWindow)
        showPreview(activationToken);
    else
        showPanel(activationToken);
}

} // namespace huewick
