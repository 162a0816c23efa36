#pragma once

#include "palette/result.h"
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

    // The list read (absent when the file could not be, and `error` says why), and the snapshot of
    // the file as it was read.
    struct [[nodiscard]] LoadResult : Result<std::vector<SavedPalette>, QString> {
        Snapshot snapshot;
    };

    // The list now on disk (absent on failure, with the reason), and the snapshot of what was
    // written.
    struct [[nodiscard]] UpdateResult : Result<std::vector<SavedPalette>, QString> {
        Snapshot snapshot;
        // LockWait::once only: another writer holds the lock, nothing was done (no error text),
        // and this is the process it names (0 when it names none).
        bool busy = false;
        qint64 busyHolder = 0;
    };

    using Change = std::function<void(std::vector<SavedPalette>&)>;

    // How long a writer waits for others to finish their saves, unless told otherwise.
    static constexpr int kDefaultLockTimeoutMs = 20000;

    // The most of the saved-palette file that is read: about 80,000 saved palettes of 12.5 KB, far
    // beyond any real list and well inside a desktop's memory. A larger file is left as it is, and
    // a save that would make the file larger is refused, so that what Huewick writes it can
    // always read, list and shrink again.
    static constexpr qint64 kDefaultSizeLimit = qint64(1) << 30;

    explicit PalettePersistence(QString path = defaultPath(), int lockTimeoutMs = kDefaultLockTimeoutMs,
                                qint64 sizeLimit = kDefaultSizeLimit);

    // $XDG_DATA_HOME (default ~/.local/share) + "/Huewick/saved-palettes.json". Creates nothing.
    static QString defaultPath();

    const QString& path() const { return m_path; }
    int lockTimeoutMs() const { return m_lockTimeoutMs; }

    // What an update that gave up waiting says: "Another program (process N) is still saving
    // <path>; try again" (without "(process N)" when the lock names none).
    QString stillSavingMessage(qint64 holder) const;

    // Whether an update waits for a busy lock (up to lockTimeoutMs(), in place) or tries once and
    // reports it busy, for a caller that must not block (the panel retries from its event loop).
    enum class LockWait { upToTimeout, once };

    // The list in file order; an empty list when there is no file. Never changes the file.
    LoadResult load() const;

    // Applies one change to the list as it is on disk now. Under the lock: when the file is what
    // `known` describes, `knownList` is used as it is; when it changed, it is read again. A file
    // that was already unreadable when the caller loaded it (and is unchanged) is first moved
    // aside as saved-palettes.json.unreadable-<UTC time>; one that became unreadable since makes
    // the update fail and stays untouched.
    UpdateResult update(const std::vector<SavedPalette>& knownList, const Snapshot& known,
                        const Change& change, LockWait wait = LockWait::upToTimeout) const;

  private:
    LoadResult loadFile() const;
    UpdateResult updateFile(const std::vector<SavedPalette>& knownList, const Snapshot& known,
                            const Change& change, LockWait wait) const;
    std::optional<std::vector<SavedPalette>> readUnderLock(const std::vector<SavedPalette>& knownList,
                                                           const Snapshot& known, QString& error) const;

    QString m_path;
    int m_lockTimeoutMs;
    qint64 m_sizeLimit;
};

} // namespace huewick
