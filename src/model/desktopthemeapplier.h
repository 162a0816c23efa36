#pragma once

#include "palette/result.h"
#include "palette/themepalette.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace huewick {

// Puts a theme's colours on the desktop and takes them back exactly. It writes only files of its
// own (a KDE scheme under a new name in $XDG_DATA_HOME/color-schemes/, colors.css beside GTK's
// gtk.css) and one marked block in the user's gtk.css, and sets the nearest named GNOME accent;
// what was there before the first apply is kept in $XDG_STATE_HOME/Huewick/desktop-colors/, so
// Restore puts back every byte and setting that apply changed, and nothing else. Blocking: it
// runs the desktop's commands and writes files, so callers run it off the main thread.
class DesktopThemeApplier {
  public:
    // A command's outcome: exit code (-1 when it did not start or ran too long) and its output.
    struct CommandRun {
        int exitCode = -1;
        QByteArray output;
    };
    // Runs a program with arguments (never through a shell); the program is a name found on PATH.
    using Runner = std::function<CommandRun(const QString& program, const QStringList& arguments)>;

    struct Folders {
        QString config; // $XDG_CONFIG_HOME
        QString data;   // $XDG_DATA_HOME
        QString state;  // $XDG_STATE_HOME
    };

    // What apply or restore did: the places it changed ("KDE", "GTK", "GNOME accent"), and one
    // line for each that it could not ("GNOME accent: no such setting on this desktop").
    struct Report {
        QStringList done;
        QStringList problems;
    };

    // The default folders (XDG variables, else their defaults under HOME); folders that are not
    // usable (absolute, UTF-8) are ignored as the XDG rules say (xdgBaseFolder).
    static Folders defaultFolders();
    // QProcess with a bound of a few seconds, an empty standard input, the output read.
    static CommandRun runProcess(const QString& program, const QStringList& arguments);

    DesktopThemeApplier(Folders folders, Runner runner);

    // Whether colours of ours are on the desktop (a snapshot is kept), so Restore has work.
    bool isApplied() const;

    // The theme's KDE scheme (under a new name each time, since Plasma does not apply again the
    // name that is already active), written and applied where KDE's tool exists; the GTK 4 and
    // GTK 3 colour files with their import in gtk.css; the GNOME accent nearest the theme's
    // primary where that setting exists. `displayName` names the scheme ("Violet Light").
    Report apply(const ThemePalette& theme, const QString& displayName);

    // Takes back what every apply since the first one added: the marked block of each gtk.css
    // (and the file, if apply created it), our colors.css files (and what they replaced), our
    // schemes, the KDE scheme and GNOME accent that were active before the first apply.
    Report restore();

    // The marked block put at the start of gtk.css.
    static QByteArray importBlock();

  private:
    QString statePath() const;
    std::optional<QByteArray> readState() const;
    [[nodiscard]] Result<void, QString> writeState(const QByteArray& json) const;

    Folders m_folders;
    Runner m_runner;
};

} // namespace huewick
