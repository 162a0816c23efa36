#pragma once

#include <QString>

namespace huewick {

// The lock file that a writer of the saved-palette file holds while it changes that file
// (saved-palettes.json.lock beside it). It is written and honoured as QLockFile does (process id,
// program, host, machine and boot ids, one a line; a system lock on the open file), so that a
// Huewick built on QLockFile and this one keep each other out; unlike QLockFile it opens nothing
// but a regular file and reads at most a few hundred bytes of it, so a FIFO, a folder, a link or
// a huge file in its place never stops a save.
class SaveLock {
  public:
    // "<data file>.lock".
    static QString pathFor(const QString& dataFile);

    explicit SaveLock(QString path);
    ~SaveLock(); // releases the lock when it is held
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    enum class State {
        taken,  // this object holds the lock now
        busy,   // another writer holds it
        failed, // it cannot be taken: `error` says why
    };
    struct [[nodiscard]] Attempt {
        State state = State::failed;
        qint64 holder = 0; // busy: the process named in the lock, 0 when it names none
        QString error;     // failed: "<path> is not a regular file", "Could not write in folder …"
    };

    // One try, without waiting. A lock whose writer is gone is taken over: one naming a process
    // of this machine that no longer runs (or whose number another program now has, or that ran
    // before the last boot), one that names no process and is more than a second old (its writer
    // was killed before it wrote its id), and any lock older than 30 seconds.
    [[nodiscard]] Attempt tryTake();

    // Gives the lock up (removes the file); nothing when it is not held.
    void release();

  private:
    QString m_path;
    int m_fd = -1;
};

} // namespace huewick
