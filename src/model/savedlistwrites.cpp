/*
 * Turns each change to the saved list into a locked store update, tried at once if nothing is
 * queued and otherwise from a timer. Both paths go through tryWrite, where an empty result means
 * "still waiting" and keeps the write at the front of the queue. A success replaces the snapshot
 * and the model's list together, so the next update compares against what was just written.
 */
#include "model/savedlistwrites.h"

#include "model/huewickmodel.h"

#include <utility>

namespace huewick {

SavedListWrites::SavedListWrites(HuewickModel* model, PalettePersistence store,
                                 PalettePersistence::LockWait lockWait)
    : QObject(model), m_model(model), m_store(std::move(store)), m_lockWait(lockWait) {}

PalettePersistence::LoadResult SavedListWrites::load() {
    PalettePersistence::LoadResult loaded = m_store.load();
    m_snapshot = loaded.snapshot;
    return loaded;
}

CommandOutcome SavedListWrites::write(Write write) {
    m_model->loadSavedPalettes();
    // The deadline starts here, so time spent behind earlier writes counts towards it.
    Waiting waiting{std::move(write), QDeadlineTimer(m_store.lockTimeoutMs())};
    // With others queued, trying now would overtake them.
    if (m_waiting.empty()) {
        if (std::optional<CommandOutcome> done = tryWrite(waiting, true))
            return *done;
    }
    m_waiting.push_back(std::move(waiting));
    scheduleRetry();
    return {false, m_model->status(), true};
}

std::optional<CommandOutcome> SavedListWrites::tryWrite(const Waiting& waiting, bool firstTry) {
    const Write& write = waiting.write;
    auto result = m_store.update(m_model->savedPalettes(), m_snapshot, write.change, m_lockWait);
    if (result.busy) {
        // A first try never times out, even with a lock timeout of 0.
        if (firstTry || !waiting.deadline.hasExpired()) {
            const QString holder =
                result.busyHolder > 0 ? QStringLiteral(" (process %1)").arg(result.busyHolder) : QString();
            m_model->setStatus(
                QStringLiteral("Waiting for another Huewick%1 to finish saving\u2026").arg(holder));
            return std::nullopt;
        }
        return m_model->finish(false, write.failurePrefix + m_store.stillSavingMessage(result.busyHolder));
    }
    if (!result.value) // the list stays as it was
        return m_model->finish(false, write.failurePrefix + result.error);
    m_snapshot = result.snapshot;
    // The new list is in place before afterWrite runs.
    m_model->setSavedPalettes(std::move(*result.value));
    return write.afterWrite();
}

void SavedListWrites::scheduleRetry() {
    if (m_retryScheduled)
        return;
    m_retryScheduled = true;
    m_model->runLater(kRetryInterval, [this] { retryWaiting(); });
}

void SavedListWrites::retryWaiting() {
    // Cleared first, or scheduleRetry below would return without arming another try.
    m_retryScheduled = false;
    while (!m_waiting.empty()) {
        if (!tryWrite(m_waiting.front(), false)) {
            scheduleRetry();
            return;
        }
        // Popped only after the try, which holds a reference to the front entry.
        m_waiting.pop_front();
    }
}

} // namespace huewick
