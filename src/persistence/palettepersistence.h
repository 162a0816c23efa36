#pragma once

#include "palette/savedpalette.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace huewick {

// Keeps the saved palettes in one JSON file. Holds only the file's path; reads and writes whole
// lists. Writes are atomic and synced (a reader sees the old list or the new one, never half),
// and every change is made under a lock file beside the data file, to the list as it is on disk at
// that moment, so several writers (two panels, the CLI) never drop each other's palettes.
class PalettePersistence {
public:
    // What a model last saw of the file: whether it existed, a digest of its bytes, and whether
    // those bytes could not be read.
    struct Snapshot {
        bool exists = false;
        QByteArray digest;
        bool unreadable = false;
    };

    struct LoadResult {
        std::optional<std::vector<SavedPalette>> palettes; // absent: the file could not be read
        QString error;
        Snapshot snapshot;
    };

    struct UpdateResult {
        std::optional<std::vector<SavedPalette>> palettes; // the list now on disk; absent on failure
        QString error;
        Snapshot snapshot;
    };

    using Change = std::function<void(std::vector<SavedPalette>&)>;

    explicit PalettePersistence(QString path = defaultURL());

    // $XDG_DATA_HOME (default ~/.local/share) + "/Huewick/saved-palettes.json". Creates nothing.
    static QString defaultURL();

    const QString& url() const { return m_path; }

    // The list in file order; an empty list when there is no file. Never changes the file.
    LoadResult load() const;

    // Applies one change to the list as it is on disk now. Under the lock: when the file is what
    // `known` describes, `knownList` is used as it is; when it changed, it is read again. A file
    // that was already unreadable when the caller loaded it (and is unchanged) is first moved
    // aside as saved-palettes.json.unreadable-<UTC time>; one that became unreadable since makes
    // the update fail and stays untouched.
    UpdateResult update(const std::vector<SavedPalette>& knownList, const Snapshot& known,
                        const Change& change) const;

private:
    QString m_path;
};

} // namespace huewick
