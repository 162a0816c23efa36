#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace huewick {

class ColorSamplerService;
class DesktopTrayHostProbe;
class HuewickModel;
class PanelWindow;
class PreviewWindow;
class TrayHostWait;

// The app shell: the tray icon and its menu, the panel (created the first time it is needed), the
// preview window, and the plain window where there is no tray. The panel's model is made before
// the panel when a pick comes first: a `huewick --sample` start builds only the model and the
// sampler, shows the loupe, and creates the tray icon once the loupe is on screen.
class HuewickApp : public QObject {
    Q_OBJECT

  public:
    struct Options {
        bool previewWindow = false; // "--preview-window"
        bool autostart = false;     // "--autostart": wait for the tray to appear first
        bool openPanel = false;     // show the panel at once (started from a terminal)
        bool sample = false;        // "--sample": pick a colour and copy it, without opening anything
    };

    // Exact matches only: "--preview-window=1" or "--Preview-Window" are not the switch.
    static Options parse(const QStringList& arguments);

    // Makes a model with `parent` (the panel's and the preview's); by default makeModel.
    using ModelFactory = std::function<HuewickModel*(QObject* parent)>;

    explicit HuewickApp(Options options, QObject* parent = nullptr);
    HuewickApp(Options options, ModelFactory makeModel, QObject* parent = nullptr);
    ~HuewickApp() override;

    // Starts: the preview window at once when asked for, then the tray (after waiting for it at
    // login) or the plain window. With `sample` the pick starts first and the tray (or the plain
    // window) waits: until the picker is on screen, the pick ends, the panel is wanted, or
    // kTrayDelayFallbackMilliseconds have passed; a plain window opens only once the pick is over.
    void start();

    // A later launch passed its arguments here: raise the panel (and the preview when asked), for
    // the launch's `activationToken` (may be empty).
    void activate(const QStringList& arguments, const QString& activationToken = {});

    // A model on the default saved-palette file with the desktop's services; it reads the saved
    // palettes when told to (once its window has shown its first frame). With `sampler`, its
    // sampler is handed out there.
    static HuewickModel* makeModel(QObject* parent, ColorSamplerService** sampler = nullptr);

    // Says on standard error that this desktop cannot sample the screen, and what to install.
    static void reportSamplingUnavailable();

    // The panel's model and the panel, once made (null before).
    HuewickModel* panelModel() const { return m_panelModel; }
    PanelWindow* builtPanel() const { return m_panel; }
    // Where the shell stands: the tray's stage (not decided yet, put off behind a pick, or decided:
    // a tray icon, or none and so a plain window), and whether the panel opens once the running
    // pick ends (each `…ThenPanel` value is the one before it plus that). The transitions:
    //   starting or trayBehindPick, when the tray is decided:
    //     -> tray               the desktop has a tray
    //     -> window             it has none, and no pick runs: the plain window opens
    //     -> windowBehindPick   it has none while a pick runs (over a loupe the window would be in
    //                           the way and take its keys)
    //   starting -> trayBehindPick       a `--sample` start (not at login)
    //   windowBehindPick -> window       the pick ended: the plain window opens
    //   X -> XThenPanel                  a pick from the tray's menu while the panel is hidden, or a
    //                                    pick where nothing can sample (the panel says why)
    //   XThenPanel -> X                  the pick ended: the panel opens unless it shows already
    // The tray's stage only moves forward.
    enum class ShellState {
        starting, // the tray not decided yet: before start(), or waiting for the tray host at login
        startingThenPanel,
        trayBehindPick, // until the picker shows, the pick ends, the panel is wanted or the fallback passes
        trayBehindPickThenPanel,
        tray, // the tray icon is up; the panel is a tray panel
        trayThenPanel,
        windowBehindPick, // no tray: the plain window opens once the pick ends
        windowBehindPickThenPanel,
        window, // no tray: the panel is a plain window
        windowThenPanel,
    };
    ShellState shellState() const { return m_state; }
    // Whether the tray's start (or the plain window's) is still put off behind a pick.
    bool trayStartPending() const;

    // How long a sample start waits for its picker to show before it starts the tray anyway.
    static constexpr int kTrayDelayFallbackMilliseconds = 1000;

  private:
    void startTray();
    // Starts the tray now if a pick put it off.
    void startPendingTray();
    void waitForTray();
    // The plain window where there is no tray (nothing new when the preview window is that).
    void openPlainWindow();
    HuewickModel* model();
    PanelWindow* panel();
    void showPanel(const QString& activationToken = {});
    void togglePanel();
    // The tray was just used (a click on the icon or an item of its menu): keep where it is.
    void noteTrayActivation();
    void sampleFromMenu();
    void sampleToClipboard();
    void showPreview(const QString& activationToken = {});

    Options m_options;
    ModelFactory m_makeModel;
    HuewickModel* m_panelModel = nullptr;
    PanelWindow* m_panel = nullptr;
    HuewickModel* m_previewModel = nullptr;
    PreviewWindow* m_preview = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    DesktopTrayHostProbe* m_trayProbe = nullptr;
    TrayHostWait* m_trayWait = nullptr;
    // Where the panel was last asked for from the tray: a later launch, a pick or the menu's
    // "Sample Color" opens it there, never at wherever the pointer is by then.
    std::optional<QPoint> m_trayPointer;
    ShellState m_state = ShellState::starting;
    // The pick a `huewick --sample` start began is still running: if the desktop cannot sample,
    // the program says why and ends (it was asked for nothing else).
    bool m_startPickRunning = false;
    bool m_leaving = false; // the program is ending: nothing more opens
};

} // namespace huewick
