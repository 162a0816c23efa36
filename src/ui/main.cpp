#include "ui/huewickapp.h"
#include "ui/instanceguard.h"
#include "ui/symbolicon.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[]) {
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
