#pragma once

#include "palette/result.h"

#include <QString>

#include <optional>

namespace huewick {

// Huewick's settings, kept in one small JSON file, $XDG_CONFIG_HOME/Huewick/settings.json:
// {"copyFormat": "hex", "shortcut": ""}. Holds only the file's path.
class SettingsStore {
  public:
    struct Settings {
        // The key sequence of the Sample shortcut in Qt's portable form ("Ctrl+Alt+C"); empty:
        // off, as it is until the user turns it on.
        QString shortcut;
        // The text a click on a swatch copies beside the colour: "hex", "rgb", "hsl" or "oklch".
        QString copyFormat = QStringLiteral("hex");

        friend bool operator==(const Settings&, const Settings&) = default;
    };

    // The shortcut Settings suggests: a key no common desktop binds.
    static constexpr const char* kSuggestedShortcut = "Ctrl+Alt+C";
    // The file is read only when it is a regular file of at most this size.
    static constexpr qint64 kMaxBytes = qint64{64} * 1024;

    explicit SettingsStore(QString path = defaultPath());
    // An absolute $XDG_CONFIG_HOME (else ~/.config) + "/Huewick/settings.json". Creates nothing.
    static QString defaultPath();
    const QString& path() const { return m_path; }

    struct Loaded {
        Settings settings;
        // Why the file could not be used ("… is not a regular file", "… is not a settings file");
        // empty when it was read or is not there. The defaults stand in for an unreadable file.
        QString problem;
    };
    // The settings of the file; the defaults when there is none. A value it does not know (a
    // copy format of a later version) is the default. Never changes the file.
    Loaded load() const;

    // Writes these settings atomically, creating the folder. A file there that cannot be read is
    // first kept aside as settings.json.unreadable-<UTC time>.
    [[nodiscard]] Result<void, QString> save(const Settings& settings) const;

    // A shortcut as a person types it ("ctrl+alt+c", "Ctrl+Shift+F8"; "off" or "" for none) in the
    // stored form ("Ctrl+Alt+C"), or nullopt when it is not one: it needs Ctrl, Alt or Meta (a
    // key alone, or with Shift alone, would be taken from every other program) and one key, a
    // letter, a digit or F1 to F35.
    static std::optional<QString> shortcutFromText(const QString& text);

    // Whether a copy format is one of the four.
    static bool isCopyFormat(const QString& name);

  private:
    QString m_path;
};

} // namespace huewick
