#pragma once

#include "palette/result.h"

#include <QByteArray>
#include <QString>

namespace huewick {

// Start at login: the packaged autostart entry, copied enabled into $XDG_CONFIG_HOME/autostart/.
// A copy that someone changed by hand (another Exec, keys added) is theirs: it is shown as it is
// and replaced or removed only when the caller says so (after asking the user).
class AutostartEntry {
  public:
    // The file name Huewick writes, and the one the earlier instructions had people make.
    static constexpr const char* kFileName = "io.github.huewick.Huewick.desktop";
    static constexpr const char* kLegacyFileName = "huewick.desktop";

    // `autostartFolder`: by default an absolute $XDG_CONFIG_HOME (else ~/.config) + "/autostart".
    explicit AutostartEntry(QString autostartFolder = defaultFolder());
    static QString defaultFolder();
    const QString& folder() const { return m_folder; }

    enum class State {
        off,           // no entry of ours (a disabled one counts as none)
        on,            // our entry, as Huewick writes it
        changedByHand, // an entry at one of the two names that is not as Huewick writes it
    };
    struct Status {
        State state = State::off;
        QString path;         // the file that decides (empty when off)
        QByteArray text;      // its text, when changed by hand (read within a bound)
        bool enabled = false; // whether the desktop starts it (a hand-changed one may be Hidden)
    };
    Status status() const;

    // Writes our entry (atomically, creating the folder), unless an entry is already on. A
    // hand-changed one is replaced only with `replaceChanged`; an old huewick.desktop that is the
    // packaged entry enabled counts as on and no second one is added.
    [[nodiscard]] Result<void, QString> enable(bool replaceChanged = false) const;
    // Removes our entry (and an old huewick.desktop of the same text); a hand-changed one only
    // with `removeChanged`.
    [[nodiscard]] Result<void, QString> disable(bool removeChanged = false) const;

    // The packaged entry (share/huewick/huewick-autostart.desktop), as it ships: disabled.
    static QByteArray packagedEntry();
    // The packaged entry enabled: without Hidden=true and X-GNOME-Autostart-enabled=false (GNOME
    // skips an entry with the second even when the first is gone).
    static QByteArray enabledEntry();

  private:
    QString m_folder;
};

} // namespace huewick
