#include "model/huewickmodel.h"
#include "persistence/xdgbasefolders.h"
#include "platform/colorsamplerservice.h"
#include "platform/desktopwindow.h"
#include "platform/fontconfigpreload.h"
#include "ui/shell/huewickapp.h"
#include "ui/shell/instanceguard.h"

#include <QApplication>
#include <QEventLoop>
#include <QScopeGuard>

#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

// The single-instance bus name is the application id, as desktop environments expect.
static_assert(std::string_view(huewick::InstanceGuard::kServiceName) == HUEWICK_APP_ID);

namespace {

constexpr const char* kHelp =
    "usage: huewick [--preview-window] [--sample] [--autostart]\n"
    "       huewick --help | --version\n"
    "\n"
    "Huewick in the system tray: a click on its icon opens the colour panel. A second huewick\n"
    "starts no second program: it hands its options to the running one.\n"
    "\n"
    "  --preview-window  also open the panel in an ordinary window, \"Huewick Preview\"\n"
    "  --sample          pick a colour from the screen and copy it, without opening the panel\n"
    "  --autostart       started at login: wait up to 10 s for the system tray to appear\n"
    "  --help            print this help\n"
    "  --version         print the version\n"
    "\n"
    "Saved palettes live in $XDG_DATA_HOME/Huewick/saved-palettes.json, the colour list in\n"
    "$XDG_DATA_HOME/Huewick/palettes/Huewick.gpl (XDG_DATA_HOME defaults to ~/.local/share).\n"
    "Exit status: 0 success, 1 --sample where the desktop cannot sample, 2 no graphical display.\n";

// Whether Qt will look for a display server: it does unless another platform (offscreen, vnc, …)
// was chosen with QT_QPA_PLATFORM or -platform.
bool needsDisplayServer(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return std::strncmp(argv[i + 1], "xcb", 3) == 0 || std::strncmp(argv[i + 1], "wayland", 7) == 0;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
}

} // namespace

int main(int argc, char* argv[]) {
    // Answered before Qt starts, so that they work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("huewick " HUEWICK_VERSION "\n", stdout);
            return 0;
        }
    }
    // Without a display Qt aborts with a message about reinstalling; say what is wrong instead.
    if (needsDisplayServer(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs(
            "huewick: no graphical display (DISPLAY or WAYLAND_DISPLAY); for palettes in a terminal use "
            "huewick-cli\n",
            stderr);
        return 2;
    }
    huewick::ignoreRelativeXdgBaseFolders();
    // Qt's X11 plugin takes DESKTOP_STARTUP_ID out of the environment; a second launch passes it on.
    const QString activationToken = huewick::DesktopWindow::launchActivationToken();
    // Fontconfig reads its configuration while Qt connects to the display and the session bus.
    huewick::FontConfigurationPreload fonts;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huewick"));
    // No application display name: Qt would append it to every window title ("Huewick Preview —
    // Huewick"); where a name is wanted (the tray's title) Qt falls back to the application name.
    QApplication::setApplicationVersion(QStringLiteral(HUEWICK_VERSION));
    // The application id: the desktop file's name (window grouping on Wayland, the portal's app id).
    QApplication::setDesktopFileName(QStringLiteral(HUEWICK_APP_ID));
    // The windows' icon is set after a window's first frame (rendering it was a tenth of the
    // start); a launch that hands on to the running Huewick needs none.

    // Qt's QApplication destructor destroys fontconfig's current configuration: on a way out that
    // comes before fonts.wait() below, our thread may still be building it, and the two together
    // abort the program. This waits for it before the QApplication goes.
    const auto fontsBeforeQt = qScopeGuard([&fonts] { fonts.wait(); });

    const QStringList arguments = QApplication::arguments();
    huewick::HuewickApp::Options options = huewick::HuewickApp::parse(arguments);
    huewick::InstanceGuard guard;
    if (guard.claim(arguments, activationToken) == huewick::InstanceGuard::Outcome::forwarded) {
        // The running Huewick raised its panel, or samples (its panel shows why it cannot); a pick
        // that cannot happen also says so where it was asked for.
        if (!options.sample)
            return 0;
        bool available = true;
        QEventLoop answered;
        huewick::ColorSamplerService::askSamplingAvailable([&](bool canSample) {
            available = canSample;
            answered.quit();
        });
        answered.exec(); // within ColorSamplerService::kAvailabilityTimeoutMs
        if (available)
            return 0;
        huewick::HuewickApp::reportSamplingUnavailable();
        return 1;
    }
    fonts.wait(); // before Qt reads it itself, which would read it a second time

    // Started from a terminal: show the panel at once, so a first run is not just a tray icon.
    options.openPanel =
        isatty(STDIN_FILENO) && !options.previewWindow && !options.autostart && !options.sample;
    huewick::HuewickApp shell(options);
    QObject::connect(&guard, &huewick::InstanceGuard::activationRequested, &shell,
                     &huewick::HuewickApp::activate);
    shell.start();
    return app.exec();
}
