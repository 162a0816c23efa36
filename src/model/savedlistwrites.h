#pragma once

#include "model/commandoutcome.h"
#include "palette/savedpalette.h"
#include "persistence/palettepersistence.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace huewick {

class HuewickModel;

// The saved list's store as the model uses it: reads the list once, and writes each save and
// delete through the store's lock. While another program holds the lock, a write waits, in order
// behind any that already wait, and is tried again from the event loop every kRetryInterval until
// the store's lock timeout (the panel); or waits in place up to that timeout (the CLI, which has no
// event loop). Keeps the snapshot of what the model last read or wrote, which tells a later write
// whether another program changed the file meanwhile. A part of the model: made by it, living as
// long, and publishing the written list through it.
class SavedListWrites : public QObject {
    Q_OBJECT

  public:
    // A waiting write tries again this often.
    static constexpr std::chrono::milliseconds kRetryInterval{20};

    SavedListWrites(HuewickModel* model, PalettePersistence store, PalettePersistence::LockWait lockWait);

    // Reads the saved list and keeps its snapshot.
    PalettePersistence::LoadResult load();

    // A change of the saved list, and what the command does once it is written.
    struct Write {
        PalettePersistence::Change change;
        QString failurePrefix; // "Save failed: ", "Delete failed: "
        std::function<CommandOutcome()> afterWrite;
    };

    // Writes the change now (the outcome of afterWrite, or the failure), or, while another program
    // holds the lock, queues it and returns a pending outcome with the status "Waiting for another
    // Huewick (process N) to finish saving…". A write that waits past the lock timeout fails with
    // who is still saving.
    [[nodiscard]] CommandOutcome write(Write write);

  private:
    struct Waiting {
        Write write;
        QDeadlineTimer deadline; // when a busy lock is given up
    };
    // One try of the write; absent while the lock is busy and the write's deadline is ahead
    // (always on the first try), the command's outcome otherwise.
    std::optional<CommandOutcome> tryWrite(const Waiting& waiting, bool firstTry);
    // Tries the queued writes in order (a retry runs later, once at a time).
    void scheduleRetry();
    void retryWaiting();

    HuewickModel* m_model;
    PalettePersistence m_store;
    PalettePersistence::LockWait m_lockWait;
    PalettePersistence::Snapshot m_snapshot; // what the model last read or wrote
    std::deque<Waiting> m_waiting;           // in the order the commands came
    bool m_retryScheduled = false;
};

} // namespace huewick
