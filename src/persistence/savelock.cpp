#include "persistence/savelock.h"

#include "persistence/fileaccess.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace huewick {
namespace {

// A lock file's five short lines fit in this many bytes; what lies beyond is never read.
constexpr qint64 kMaxLockBytes = 4096;

// A save holds the lock for the time it takes to read, write and sync the file; one that is this
// old was left by a writer that hung or died, whatever it says. Longer than the 20 s that a writer
// waits for the lock, so that a waiter gives up before it would take a live writer's lock.
constexpr qint64 kStaleLockMs = 30000;

// A lock that names no process (its writer was killed between creating it and writing its id)
// is taken over once it is this old.
constexpr qint64 kUnnamedLockMs = 1000;

struct LockInfo {
    qint64 pid = 0; // 0: the lock names no process
    QByteArray program, host, machineId, bootId;
};

LockInfo parseInfo(const QByteArray& bytes) {
    LockInfo info;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3)
        return info;
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX)
        return info;
    info.pid = pid;
    info.program = lines[1];
    info.host = lines[2];
    if (lines.size() > 3)
        info.machineId = lines[3];
    if (lines.size() > 4)
        info.bootId = lines[4];
    return info;
}

LockInfo readInfo(int fd) {
    int error = 0;
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return {};
    return parseInfo(FileAccess::readUpTo(fd, kMaxLockBytes, error));
}

// The file name of the program running as that process; empty when it cannot be told (a process
// of another user).
QByteArray programOf(qint64 pid) {
    char target[PATH_MAX];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    QByteArray path(target, n);
    // A program whose file was replaced while it runs (an upgrade) is still that program.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isRunning(const LockInfo& info) {
    if (::kill(static_cast<pid_t>(info.pid), 0) != 0 && errno == ESRCH)
        return false;
    // A process number that another program has taken over since.
    const QByteArray running = programOf(info.pid);
    return running.isEmpty() || running == info.program.mid(info.program.lastIndexOf('/') + 1);
}

bool isStale(const LockInfo& info, int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    const qint64 modified = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    const qint64 age = QDateTime::currentMSecsSinceEpoch() - modified;
    if (info.pid == 0)
        return age > kUnnamedLockMs || std::abs(age) > kStaleLockMs;
    bool sameMachine = info.host.isEmpty() || info.host == QSysInfo::machineHostName().toUtf8();
    if (!info.machineId.isEmpty() && !QSysInfo::machineUniqueId().isEmpty())
        sameMachine = info.machineId == QSysInfo::machineUniqueId();
    if (sameMachine) {
        if (!info.bootId.isEmpty() && info.bootId != QSysInfo::bootUniqueId())
            return true;
        if (!isRunning(info))
            return true;
    }
    return std::abs(age) > kStaleLockMs;
}

bool sameFile(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

QByteArray contents() {
    return QByteArray::number(::getpid()) + '\n' + programOf(::getpid()) + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

} // namespace

QString SaveLock::pathFor(const QString& dataFile) {
    return dataFile + QStringLiteral(".lock");
}

SaveLock::SaveLock(QString path) : m_path(std::move(path)) {}

SaveLock::~SaveLock() {
    release();
}

SaveLock::Attempt SaveLock::tryTake() {
    if (m_fd >= 0)
        return {State::taken, 0, {}};
    const QByteArray name = QFile::encodeName(m_path);
    const auto failed = [&](const QString& error) { return Attempt{State::failed, 0, error}; };
    const auto cannotWrite = [&](int error) {
        return failed(QStringLiteral("Could not write in folder %1: %2")
                          .arg(QFileInfo(m_path).absolutePath(), FileAccess::systemMessage(error)));
    };
    qint64 holder = 0;
    // A lock that goes away between two steps is tried again, a few times.
    for (int round = 0; round < 3; ++round) {
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Taken. The system lock keeps a writer that finds this file stale from removing it.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                if (errno == EWOULDBLOCK) {
                    // Another writer holds the system lock on the file just made: it is taking
                    // the file over and decides what becomes of it, so this try found the lock busy.
                    ::close(fd);
                    return {State::busy, 0, {}};
                }
                // A file system without system locks (ENOLCK): the lock file still keeps writers
                // apart, as QLockFile's does there; only the guard against a takeover is missing.
            }
            const QByteArray bytes = contents();
            if (const int error = FileAccess::writeAll(fd, bytes.constData(), std::size_t(bytes.size()));
                error != 0) {
                static_cast<void>(::unlink(name.constData())); // the write's error is what is reported
                ::close(fd);
                return cannotWrite(error);
            }
            // Only other processes of this machine read the lock, from the page cache; after a
            // crash an empty or partial lock counts as stale all the same. So a sync that fails
            // costs nothing and is not reported.
            static_cast<void>(::fdatasync(fd));
            m_fd = fd;
            return {State::taken, 0, {}};
        }
        if (errno != EEXIST)
            return cannotWrite(errno);

        const FileAccess::Opened existing =
            FileAccess::openRegular(m_path, O_RDONLY, FileAccess::Links::refuse);
        if (existing.notRegular)
            return failed(FileAccess::notRegularMessage(m_path));
        if (!existing.ok()) {
            if (existing.error == ENOENT)
                continue;
            return failed(QStringLiteral("Could not read %1: %2")
                              .arg(m_path, FileAccess::systemMessage(existing.error)));
        }
        const LockInfo info = readInfo(existing.fd);
        holder = info.pid;
        bool removed = false;
        if (isStale(info, existing.fd) && ::flock(existing.fd, LOCK_EX | LOCK_NB) == 0) {
            // Under its system lock, and asked again: its writer may have written its id meanwhile.
            removed = isStale(readInfo(existing.fd), existing.fd) && sameFile(existing.fd, name) &&
                      ::unlink(name.constData()) == 0;
        }
        ::close(existing.fd);
        if (!removed)
            return {State::busy, holder, {}};
    }
    return {State::busy, holder, {}};
}

void SaveLock::release() {
    if (m_fd < 0)
        return;
    const QByteArray name = QFile::encodeName(m_path);
    // Only our own file: a lock taken over as stale may have been replaced by another writer's.
    // One that cannot be removed names this process, which is gone or no longer saving when the
    // next writer looks: that writer takes it over as stale.
    if (sameFile(m_fd, name))
        static_cast<void>(::unlink(name.constData()));
    ::close(m_fd);
    m_fd = -1;
}

} // namespace huewick
