#include "ui/huewickapp.h"
#include "ui/instanceguard.h"
#include "ui/symbolicon.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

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
    // Without a display Qt aborts with a message about reinstalling; say what is wrong instead.
    if (needsDisplayServer(argc, argv) && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("huewick: no graphical display (DISPLAY or WAYLAND_DISPLAY); for palettes in a terminal use "
                   "huewick-cli\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Huewick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Huewick"));
    QApplication::setDesktopFileName(QStringLiteral("huewick"));
    QApplication::setWindowIcon(huewick::ui::SymbolIcon::appIcon());

    const QStringList arguments = QApplication::arguments();
    huewick::InstanceGuard guard;
    if (guard.claim(arguments) == huewick::InstanceGuard::Outcome::forwarded)
        return 0; // the running Huewick raised its panel

    huewick::HuewickApp::Options options = huewick::HuewickApp::parse(arguments);
    // Started from a terminal: show the panel at once, so a first run is not just a tray icon.
    options.openPanel = isatty(STDIN_FILENO) && !options.previewWindow && !options.autostart && !options.sample;
    huewick::HuewickApp shell(options);
    QObject::connect(&guard, &huewick::InstanceGuard::activationRequested, &shell, &huewick::HuewickApp::activate);
    shell.start();
    return app.exec();
}
