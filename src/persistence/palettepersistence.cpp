#include "persistence/palettepersistence.h"

#include "persistence/jsoncodec.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <system_error>

namespace huewick {
namespace {

// How long a writer waits for others to finish their saves.
constexpr int kLockTimeoutMs = 20000;

QString systemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Tells whether the file changed since a writer last saw it (not a security check: a fast 64-bit
// hash and the size; an accidental collision of both is out of the question in practice).
QByteArray digestOf(const QByteArray& bytes) {
    const std::size_t h = std::hash<std::string_view>{}(std::string_view(bytes.constData(), bytes.size()));
    return QByteArray::number(static_cast<qulonglong>(h), 16) + ':' + QByteArray::number(bytes.size());
}

QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// Creates the folder and any missing parents; an existing folder is fine.
QString createFolder(const QString& folder) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), ec);
    if (ec)
        return QStringLiteral("Could not create folder %1: %2").arg(folder, QString::fromStdString(ec.message()));
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Could not create folder %1: %2").arg(folder, systemMessage(ENOTDIR));
    return {};
}

struct FileBytes {
    bool exists = false;
    QByteArray bytes;
    QString error; // set when the file exists but cannot be read
};

FileBytes readFile(const QString& path) {
    FileBytes result;
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result;
    result.exists = true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
    return result;
}

std::optional<std::vector<SavedPalette>> decode(const QByteArray& bytes, const QString& path, QString& error) {
    auto decoded = JsonCodec::decodeSavedPalettes(std::string_view(bytes.constData(), bytes.size()));
    if (!decoded.palettes)
        error = QStringLiteral("The saved palettes in %1 cannot be read: %2")
                    .arg(path, QString::fromStdString(decoded.error));
    return std::move(decoded.palettes);
}

QString writeError(const QString& path, int error) {
    return QStringLiteral("Could not write %1: %2").arg(path, systemMessage(error));
}

// The temporary files a save writes beside the target before renaming them over it.
QString temporaryPrefix(const QString& path) { return path + QStringLiteral(".saving-"); }

// Writes the bytes atomically: a temporary file beside the target, synced to the disk, then
// renamed over it (and the folder synced, so the rename survives a power cut). On any failure
// the target is untouched and the reason is the system's own ("No space left on device").
QString writeAtomically(const QString& path, const QByteArray& bytes) {
    const QByteArray temporary =
        QFile::encodeName(temporaryPrefix(path) + QString::number(QCoreApplication::applicationPid()));
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return writeError(path, errno);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return writeError(path, error);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeError(path, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return writeError(path, error);
    }
    const int dir = ::open(QFile::encodeName(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

// Temporary files that a killed writer left behind. Only the lock holder writes them, so under
// the lock every one of them is garbage.
void removeLeftoverTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".saving-");
    QDir dir = info.absoluteDir();
    for (const QString& name : dir.entryList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden))
        dir.remove(name);
}

// Why a file cannot be made in this folder, in the system's words (for a failed lock, whose own
// error does not say).
QString folderWriteProblem(const QString& folder) {
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.huewick-write-test-") +
                                               QString::number(QCoreApplication::applicationPid()));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemMessage(errno);
    const char byte = 0;
    int error = 0;
    if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0)
        error = errno ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return error ? systemMessage(error) : QString();
}

// Takes the lock beside the file. Writers that wait all retry at random short intervals, so that
// twenty at once take turns instead of retrying in step; a lock file left empty by a writer that
// was killed before it could write its process id is taken over after a second.
QString takeLock(QLockFile& lock, const QString& path) {
    lock.setStaleLockTime(30000);
    QElapsedTimer waited;
    waited.start();
    std::minstd_rand random(static_cast<unsigned>(QCoreApplication::applicationPid()) ^
                            static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch()));
    std::uniform_int_distribution<int> pause(2, 25);
    const QString lockPath = path + QStringLiteral(".lock");
    for (;;) {
        if (lock.tryLock(0))
            return {};
        if (lock.error() != QLockFile::LockFailedError) {
            const QString folder = folderOf(path);
            const QString reason = folderWriteProblem(folder);
            return QStringLiteral("Could not write in folder %1: %2")
                .arg(folder, reason.isEmpty() ? QStringLiteral("cannot create %1").arg(lockPath) : reason);
        }
        // A lock whose writer is gone is taken over at once; one that names no writer (a writer
        // killed before it could write its process id) once it is a second old.
        // removeStaleLockFile() takes the file's own system lock first, so it never removes the
        // lock of a writer that is alive.
        qint64 holder = 0;
        QString host, application;
        if (lock.getLockInfo(&holder, &host, &application)) {
            if (holder > 0 && (host.isEmpty() || host == QSysInfo::machineHostName()) &&
                ::kill(static_cast<pid_t>(holder), 0) != 0 && errno == ESRCH)
                lock.removeStaleLockFile();
        } else {
            const QFileInfo info(lockPath);
            if (info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > 1000)
                lock.removeStaleLockFile();
        }
        if (waited.elapsed() > kLockTimeoutMs)
            return holder > 0 ? QStringLiteral("Another program (process %1) is still saving %2; try again")
                                    .arg(QString::number(holder), path)
                              : QStringLiteral("Another program is still saving %1; try again").arg(path);
        QThread::msleep(static_cast<unsigned long>(pause(random)));
    }
}

QString encodeList(const std::vector<SavedPalette>& palettes, QByteArray& bytes) {
    const auto encoded = JsonCodec::encodeSavedPalettes(palettes);
    if (!encoded.bytes)
        return QString::fromStdString(encoded.error);
    bytes = QByteArray::fromStdString(*encoded.bytes);
    return {};
}

// Moves an unreadable file aside, next to it, never over an earlier one.
QString moveAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    // link() + unlink() rather than rename(): rename would replace a file that appeared meanwhile.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        if (!QFile::rename(path, target))
            return QStringLiteral("Could not keep the unreadable %1 aside as %2: %3")
                .arg(path, target, systemMessage(errno));
        return {};
    }
    if (::unlink(from.constData()) != 0)
        return QStringLiteral("Could not keep the unreadable %1 aside: %2").arg(path, systemMessage(errno));
    return {};
}

} // namespace

PalettePersistence::PalettePersistence(QString path) : m_path(std::move(path)) {}

QString PalettePersistence::defaultURL() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Huewick/saved-palettes.json");
}

PalettePersistence::LoadResult PalettePersistence::load() const {
    LoadResult result;
    const FileBytes file = readFile(m_path);
    if (!file.exists) {
        result.palettes = std::vector<SavedPalette>{};
        return result;
    }
    result.snapshot.exists = true;
    if (!file.error.isEmpty()) {
        result.error = file.error;
        result.snapshot.unreadable = true;
        return result;
    }
    result.snapshot.digest = digestOf(file.bytes);
    result.palettes = decode(file.bytes, m_path, result.error);
    result.snapshot.unreadable = !result.palettes.has_value();
    return result;
}

QString PalettePersistence::save(const std::vector<SavedPalette>& palettes) const {
    if (QString error = createFolder(folderOf(m_path)); !error.isEmpty())
        return error;
    QByteArray bytes;
    if (QString error = encodeList(palettes, bytes); !error.isEmpty())
        return error;
    return writeAtomically(m_path, bytes);
}

PalettePersistence::UpdateResult PalettePersistence::update(const std::vector<SavedPalette>& knownList,
                                                            const Snapshot& known, const Change& change) const {
    UpdateResult result;
    const QString folder = folderOf(m_path);
    if (QString error = createFolder(folder); !error.isEmpty()) {
        result.error = error;
        return result;
    }

    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (QString error = takeLock(lock, m_path); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    removeLeftoverTemporaries(m_path);

    const FileBytes file = readFile(m_path);
    if (!file.error.isEmpty()) {
        result.error = file.error;
        return result;
    }
    std::vector<SavedPalette> list;
    if (!file.exists) {
        // Nothing on disk (first save, or the file was removed): the caller's list stands.
        list = knownList;
    } else {
        const QByteArray digest = digestOf(file.bytes);
        if (known.exists && !known.unreadable && digest == known.digest) {
            list = knownList;
        } else {
            QString error;
            auto onDisk = decode(file.bytes, m_path, error);
            if (onDisk) {
                list = std::move(*onDisk);
            } else if (known.unreadable && digest == known.digest) {
                // The file the caller could not read at start: keep it aside, then start afresh.
                if (QString asideError = moveAside(m_path); !asideError.isEmpty()) {
                    result.error = asideError;
                    return result;
                }
                list = knownList;
            } else {
                result.error = error;
                return result;
            }
        }
    }

    change(list);
    QByteArray bytes;
    if (QString error = encodeList(list, bytes); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    if (QString error = writeAtomically(m_path, bytes); !error.isEmpty()) {
        result.error = error;
        return result;
    }
    result.snapshot = Snapshot{true, digestOf(bytes), false};
    result.palettes = std::move(list);
    return result;
}

} // namespace huewick
