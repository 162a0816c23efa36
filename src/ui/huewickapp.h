#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <optional>

class QMenu;
class QSystemTrayIcon;

namespace huewick {

class DesktopTrayHostProbe;
class HuewickModel;
class PanelWindow;
class PreviewWindow;
class TrayHostWait;

// The app shell: the tray icon and its menu, the panel (created the first time it is needed), the
// preview window, and the plain window where there is no tray.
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

    explicit HuewickApp(Options options, QObject* parent = nullptr);
    ~HuewickApp() override;

    // Starts: the preview window at once when asked for, then the tray (after waiting for it at
    // login) or the plain window.
    void start();

    // A later launch passed its arguments here: raise the panel (and the preview when asked), for
    // the launch's `activationToken` (may be empty).
    void activate(const QStringList& arguments, const QString& activationToken = {});

    // A model on the default saved-palette file with the desktop's services; it reads the saved
    // palettes once its window has shown its first frame.
    static HuewickModel* makeModel(QObject* parent);

  private:
    void startTray();
    void waitForTray();
    PanelWindow* panel();
    void showPanel(const QString& activationToken = {});
    void togglePanel();
    // The tray was just used (a click on the icon or an item of its menu): keep where it is.
    void noteTrayActivation();
    void sampleFromMenu();
    void sampleToClipboard();
    void showPreview(const QString& activationToken = {});

    Options m_options;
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
    bool m_plainWindow = false;
    bool m_showAfterSampling = false;
};

} // namespace huewick
