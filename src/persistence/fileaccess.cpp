#include "persistence/fileaccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace huewick {

FileAccess::Opened FileAccess::openRegular(const QString& path, int flags, Links links) {
    Opened result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first so that a device is never opened at all (opening some has effects of its
    // own); the check that counts is the one on the open descriptor below.
    struct stat before {};
    const int looked =
        links == Links::follow ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before);
    if (looked == 0 && !S_ISREG(before.st_mode)) {
        result.notRegular = true;
        return result;
    }
    const int fd =
        ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        result.error = errno;
        // ELOOP: a link where links are refused; ENXIO: a FIFO or device that appeared meanwhile.
        result.notRegular = result.error == ELOOP || result.error == ENXIO || result.error == EISDIR;
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.notRegular = true;
        return result;
    }
    result.fd = fd;
    return result;
}

QByteArray FileAccess::readUpTo(int fd, qint64 limit, int& error) {
    error = 0;
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit)));
    char buffer[65536];
    while (bytes.size() < limit) {
        const auto want = static_cast<std::size_t>(std::min<qint64>(sizeof buffer, limit - bytes.size()));
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

FileAccess::Read FileAccess::readRegular(const QString& path, qint64 limit, Links links) {
    Read result;
    const auto cannotRead = [&](int error) {
        return QStringLiteral("Could not read %1: %2").arg(path, systemMessage(error));
    };
    const auto tooLarge = [&] { return QStringLiteral("%1 is larger than %2").arg(path, sizeText(limit)); };
    const Opened opened = openRegular(path, O_RDONLY, links);
    if (!opened.ok()) {
        struct stat st {};
        result.exists = opened.error != ENOENT || ::lstat(QFile::encodeName(path).constData(), &st) == 0;
        if (result.exists)
            result.error = opened.notRegular ? notRegularMessage(path) : cannotRead(opened.error);
        return result;
    }
    result.exists = true;
    struct stat st {};
    if (::fstat(opened.fd, &st) == 0 && st.st_size > limit) {
        ::close(opened.fd);
        result.error = tooLarge();
        return result;
    }
    int error = 0;
    // One byte past the limit tells a file that is over it (or grew past it meanwhile).
    result.bytes = readUpTo(opened.fd, limit + 1, error);
    ::close(opened.fd);
    if (error != 0 || result.bytes.size() > limit) {
        result.error = error != 0 ? cannotRead(error) : tooLarge();
        result.bytes.clear();
    }
    return result;
}

QString FileAccess::notRegularMessage(const QString& path) {
    return QStringLiteral("%1 is not a regular file").arg(path);
}

QString FileAccess::sizeText(qint64 bytes) {
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    while (unit < 4 && bytes >= 1024 && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    return QString::number(bytes) + u' ' + QLatin1String(units[unit]);
}

QString FileAccess::systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString FileAccess::createFolders(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const auto failed = [](const QString& which, int error) {
        return QStringLiteral("Could not create folder %1: %2").arg(which, systemMessage(error));
    };
    // One folder at a time from the root, so that the message names the one that could not be made.
    const QStringList parts = clean.split(u'/');
    QString prefix;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        prefix += parts[i];
        if (!prefix.isEmpty() && ::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0 && errno != EEXIST)
            return failed(prefix, errno);
        prefix += u'/';
    }
    if (!QFileInfo(clean).isDir())
        return failed(clean, ENOTDIR);
    return {};
}

namespace {

QString writeError(const QString& path, int error) {
    return QStringLiteral("Could not write %1: %2").arg(path, FileAccess::systemMessage(error));
}

QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

// Random digits after the prefix, so that no one can put something at the name beforehand.
QString FileAccess::temporaryPrefix(const QString& path) {
    return path + QStringLiteral(".saving-");
}

QString FileAccess::writeAtomically(const QString& path, const QByteArray& bytes) {
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        const QString suffix =
            QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        temporary = QFile::encodeName(temporaryPrefix(path) + suffix);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return writeError(path, errno);
    }
    if (fd < 0)
        return writeError(path, EEXIST);
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return writeError(path, error);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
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

QString FileAccess::moveAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    // link() + unlink() rather than rename(): rename would replace a file that appeared meanwhile.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        if (!QFile::rename(path, target))
            return QStringLiteral("Could not keep the unreadable %1 aside as %2: %3")
                .arg(path, target, FileAccess::systemMessage(errno));
        return {};
    }
    if (::unlink(from.constData()) != 0)
        return QStringLiteral("Could not keep the unreadable %1 aside: %2")
            .arg(path, FileAccess::systemMessage(errno));
    return {};
}

} // namespace huewick
