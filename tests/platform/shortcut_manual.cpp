// Binds the Sample shortcut with X11ShortcutGrab and tells what happens, one line each on standard
// output. Each line on standard input is a shortcut to bind in place of the last one (Qt's portable
// form, "Ctrl+Alt+C"; an empty line: none); the answer is the outcome and the message,
// "bound Ctrl+Alt+C", "taken …", "off Off" or "unsupported …". Every press of the bound key prints
// "activated". For trying the key grab by hand, e.g. under Xvfb with xdotool.
#include "platform/x11shortcutgrab.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

const char* outcomeName(huewick::GlobalShortcutBinding::Outcome outcome) {
    using Outcome = huewick::GlobalShortcutBinding::Outcome;
    switch (outcome) {
    case Outcome::off:
        return "off";
    case Outcome::bound:
        return "bound";
    case Outcome::taken:
        return "taken";
    case Outcome::unsupported:
        return "unsupported";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    huewick::X11ShortcutGrab grab;
    grab.activated = [] {
        std::printf("activated\n");
        std::fflush(stdout);
    };
    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, std::size_t(count));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const QString shortcut = QString::fromUtf8(pending.data(), qsizetype(end)).trimmed();
            pending.erase(0, end + 1);
            const huewick::GlobalShortcutBinding::State state = grab.bind(shortcut);
            std::printf("%s %s\n", outcomeName(state.outcome), state.message.toUtf8().constData());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
