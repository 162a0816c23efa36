#include "persistence/palettepersistence.h"

#include "persistence/fileaccess.h"
#include "persistence/jsoncodec.h"
#include "persistence/savelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <functional>
#include <random>
#include <string_view>

namespace huewick {
namespace {

// Tells whether the file changed since a writer last saw it (not a security check: a fast 64-bit
// hash and the size; an accidental collision of both is out of the question in practice).
QByteArray digestOf(std::string_view bytes) {
    const std::size_t h = std::hash<std::string_view>{}(bytes);
    return QByteArray::number(static_cast<qulonglong>(h), 16) + ':' +
           QByteArray::number(qulonglong(bytes.size()));
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The saved file is read through a link (a dotfiles manager's), but only to a regular file; its
// megabytes are read outside the heap (see FileAccess::MappedBytes).
FileAccess::MappedRead readFile(const QString& path, qint64 limit) {
    return FileAccess::readRegularMapped(path, limit, FileAccess::Links::follow);
}

std::optional<std::vector<SavedPalette>> decode(std::string_view bytes, const QString& path, QString& error) {
    auto decoded = JsonCodec::decodeSavedPalettes(bytes);
    if (!decoded.value)
        error = QStringLiteral("The saved palettes in %1 cannot be read: %2")
                    .arg(path, QString::fromStdString(decoded.error));
    return std::move(decoded.value);
}

// Takes the lock beside the file, waiting up to `timeoutMs` for another writer (0: one try).
// Writers that wait all retry at random short intervals, so that twenty at once take turns
// instead of retrying in step.
SaveLock::Attempt takeLock(SaveLock& lock, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    std::minstd_rand random(static_cast<unsigned>(QCoreApplication::applicationPid()) ^
                            static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    std::uniform_int_distribution<int> pause(2, 25);
    for (;;) {
        SaveLock::Attempt attempt = lock.tryTake();
        if (attempt.state != SaveLock::State::busy || waited.elapsed() >= timeoutMs)
            return attempt;
        QThread::msleep(static_cast<unsigned long>(pause(random)));
    }
}

// Reading or writing a large list goes through megabytes that are freed at once: the file's bytes,
// the encoded text. glibc keeps such memory for reuse (its trim threshold grows with the largest
// block freed, to twice that), so a panel that loaded or saved a thousand palettes would stay tens
// of MiB larger; it is handed back to the system as soon as the work is done.
void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

PalettePersistence::PalettePersistence(QString path, int lockTimeoutMs, qint64 sizeLimit)
    : m_path(std::move(path)), m_lockTimeoutMs(lockTimeoutMs), m_sizeLimit(sizeLimit) {}

QString PalettePersistence::stillSavingMessage(qint64 holder) const {
    return holder > 0 ? QStringLiteral("Another program (process %1) is still saving %2; try again")
                            .arg(QString::number(holder), m_path)
                      : QStringLiteral("Another program is still saving %1; try again").arg(m_path);
}

QString PalettePersistence::defaultPath() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Huewick/saved-palettes.json");
}

PalettePersistence::LoadResult PalettePersistence::load() const {
    LoadResult result = loadFile();
    releaseFreedMemory();
    return result;
}

PalettePersistence::LoadResult PalettePersistence::loadFile() const {
    LoadResult result;
    const FileAccess::MappedRead file = readFile(m_path, m_sizeLimit);
    if (!file.exists) {
        result.value = std::vector<SavedPalette>{};
        return result;
    }
    result.snapshot.exists = true;
    if (!file.error.isEmpty()) {
        result.error = file.error;
        result.snapshot.unreadable = true;
        return result;
    }
    result.snapshot.digest = digestOf(file.bytes.view());
    result.value = decode(file.bytes.view(), m_path, result.error);
    result.snapshot.unreadable = !result.value.has_value();
    return result;
}

PalettePersistence::UpdateResult PalettePersistence::update(const std::vector<SavedPalette>& knownList,
                                                            const Snapshot& known, const Change& change,
                                                            LockWait wait) const {
    UpdateResult result = updateFile(knownList, known, change, wait);
    if (!result.busy) // a busy lock read and wrote nothing (the panel asks again every 20 ms)
        releaseFreedMemory();
    return result;
}

// The list as it is on disk now (under the lock, which the caller holds), or what failed. The
// file's bytes are gone when it returns.
std::optional<std::vector<SavedPalette>>
PalettePersistence::readUnderLock(const std::vector<SavedPalette>& knownList, const Snapshot& known,
                                  QString& error) const {
    const FileAccess::MappedRead file = readFile(m_path, m_sizeLimit);
    if (!file.error.isEmpty()) {
        error = file.error;
        return std::nullopt;
    }
    // Nothing on disk (first save, or the file was removed): the caller's list stands.
    if (!file.exists)
        return knownList;
    const QByteArray digest = digestOf(file.bytes.view());
    if (known.exists && !known.unreadable && digest == known.digest)
        return knownList;
    if (auto onDisk = decode(file.bytes.view(), m_path, error))
        return onDisk;
    if (known.unreadable && digest == known.digest) {
        // The file the caller could not read at start: keep it aside, then start afresh.
        if (auto aside = FileAccess::moveAside(m_path); !aside) {
            error = aside.error;
            return std::nullopt;
        }
        return knownList;
    }
    return std::nullopt;
}

PalettePersistence::UpdateResult PalettePersistence::updateFile(const std::vector<SavedPalette>& knownList,
                                                                const Snapshot& known, const Change& change,
                                                                LockWait wait) const {
    UpdateResult result;
    const QString folder = folderOf(m_path);
    if (auto created = FileAccess::createFolders(folder); !created) {
        result.error = created.error;
        return result;
    }

    SaveLock lock(SaveLock::pathFor(m_path));
    const SaveLock::Attempt locked = takeLock(lock, wait == LockWait::once ? 0 : m_lockTimeoutMs);
    if (locked.state == SaveLock::State::failed) {
        result.error = locked.error;
        return result;
    }
    if (locked.state == SaveLock::State::busy) {
        if (wait == LockWait::once) {
            result.busy = true;
            result.busyHolder = locked.holder;
        } else {
            result.error = stillSavingMessage(locked.holder);
        }
        return result;
    }
    // Temporary files that a killed writer left behind: only the lock holder writes them, so under
    // the lock every one of them is garbage, whatever its age.
    FileAccess::removeLeftoverTemporaries(m_path, std::chrono::seconds(0));

    std::optional<std::vector<SavedPalette>> list = readUnderLock(knownList, known, result.error);
    if (!list)
        return result;
    change(*list);
    list->shrink_to_fit(); // the list is kept until the next change; an insert doubled its room
    const auto encoded = JsonCodec::encodeSavedPalettes(*list);
    if (!encoded.value) {
        result.error = QString::fromStdString(encoded.error);
        return result;
    }
    if (qint64(encoded.value->size()) > m_sizeLimit) {
        result.error =
            QStringLiteral("%1 would be larger than %2").arg(m_path, FileAccess::sizeText(m_sizeLimit));
        return result;
    }
    // The encoded text as it is, without a second copy of its megabytes.
    const QByteArray bytes = QByteArray::fromRawData(encoded.value->data(), qsizetype(encoded.value->size()));
    if (auto written = FileAccess::writeAtomically(m_path, bytes); !written) {
        result.error = written.error;
        return result;
    }
    result.snapshot = Snapshot{true, digestOf(*encoded.value), false};
    result.value = std::move(list);
    return result;
}

} // namespace huewick
