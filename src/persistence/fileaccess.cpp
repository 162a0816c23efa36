#include "persistence/fileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace huewick {

FileAccess::Opened FileAccess::openRegular(const QString& path, int flags, Links links) {
    Opened result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first so that a device is never opened at all (opening some has effects of its
    // own); the check that counts is the one on the open descriptor below.
    struct stat before {};
    const int looked = links == Links::follow ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before);
    if (looked == 0 && !S_ISREG(before.st_mode)) {
        result.notRegular = true;
        return result;
    }
    const int fd = ::open(name.constData(),
                          flags | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0));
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
    const Opened opened = openRegular(path, O_RDONLY, links);
    if (!opened.ok()) {
        struct stat st {};
        result.exists = opened.error != ENOENT || ::lstat(QFile::encodeName(path).constData(), &st) == 0;
        if (!result.exists)
            return result;
        result.error = opened.notRegular ? notRegularMessage(path)
                                         : QStringLiteral("Could not read %1: %2").arg(path, systemMessage(opened.error));
        return result;
    }
    result.exists = true;
    struct stat st {};
    if (::fstat(opened.fd, &st) == 0 && st.st_size > limit) {
        ::close(opened.fd);
        result.error = QStringLiteral("%1 is larger than %2").arg(path, sizeText(limit));
        return result;
    }
    int error = 0;
    // One byte past the limit tells a file that is over it (or grew past it meanwhile).
    result.bytes = readUpTo(opened.fd, limit + 1, error);
    ::close(opened.fd);
    if (error != 0) {
        result.bytes.clear();
        result.error = QStringLiteral("Could not read %1: %2").arg(path, systemMessage(error));
    } else if (result.bytes.size() > limit) {
        result.bytes.clear();
        result.error = QStringLiteral("%1 is larger than %2").arg(path, sizeText(limit));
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

QString FileAccess::systemMessage(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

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

} // namespace huewick
