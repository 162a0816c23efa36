#include "persistence/fileaccess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace huewick {

FileAccess::Opened FileAccess::openRegular(const QString& path, int flags, Links links) {
    Opened result;
    const QByteArray name = QFile::encodeName(path);
    // Looked at first so that a device is never opened at all (opening some has effects of its
    // own); the check that counts is the one on the open descriptor below.
    struct stat before {};
    // lstat() looks at a link itself, so a refused link already counts as not regular here. A
    // failed look is not reported: open() below then gives the errno that counts.
    const int looked =
        links == Links::follow ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before);
    if (looked == 0 && !S_ISREG(before.st_mode)) {
        result.notRegular = true;
        return result;
    }
    // O_NONBLOCK keeps open() from waiting on a FIFO whose other end nobody has opened; O_CLOEXEC
    // keeps the descriptor from programs started later.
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
    // The size is only a hint for reserving memory. The loop below goes on to the real end, so a
    // file that grows or shrinks meanwhile is still read correctly up to the limit.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<qsizetype>(std::min<qint64>(st.st_size, limit)));
    char buffer[65536];
    while (bytes.size() < limit) {
        // Never asks for more than the limit leaves: with a limit of 100000, a full first read of
        // 65536 is followed by a request for 34464.
        const auto want = static_cast<std::size_t>(std::min<qint64>(sizeof buffer, limit - bytes.size()));
        const ssize_t n = readSome(fd, buffer, want);
        // The bytes read before the failure are still returned; the caller must look at `error` to
        // know that they are incomplete.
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

namespace {

// What readRegular and readRegularMapped share: the checks, the bound and the errors; `readBytes`
// reads from the descriptor into the result's bytes, at most the limit it is given.
template <class Result, class ReadBytes>
Result readRegularWith(const QString& path, qint64 limit, FileAccess::Links links, ReadBytes readBytes) {
    Result result;
    const auto cannotRead = [&](int error) {
        return QStringLiteral("Could not read %1: %2").arg(path, FileAccess::systemMessage(error));
    };
    const auto tooLarge = [&] {
        return QStringLiteral("%1 is larger than %2").arg(path, FileAccess::sizeText(limit));
    };
    const FileAccess::Opened opened = FileAccess::openRegular(path, O_RDONLY, links);
    if (!opened.ok()) {
        struct stat st {};
        // ENOENT also comes from a followed link whose target is missing. lstat() still sees that
        // link, so it is reported as unreadable; only when nothing at all is there do `exists` and
        // `error` both stay unset.
        result.exists = opened.error != ENOENT || ::lstat(QFile::encodeName(path).constData(), &st) == 0;
        if (result.exists)
            result.error = opened.notRegular ? FileAccess::notRegularMessage(path) : cannotRead(opened.error);
        return result;
    }
    result.exists = true;
    struct stat st {};
    // Refuses a file already known to be too large before any of it is read; one of exactly
    // `limit` bytes passes.
    if (::fstat(opened.fd, &st) == 0 && st.st_size > limit) {
        ::close(opened.fd);
        result.error = tooLarge();
        return result;
    }
    int error = 0;
    // One byte past the limit tells a file that is over it (or grew past it meanwhile).
    result.bytes = readBytes(opened.fd, limit + 1, error);
    ::close(opened.fd);
    if (error != 0 || result.bytes.size() > limit) {
        result.error = error != 0 ? cannotRead(error) : tooLarge();
        // Partial content is dropped with any error, so a caller never takes a cut-off file for a
        // whole one.
        result.bytes = {};
    }
    return result;
}

} // namespace

FileAccess::Read FileAccess::readRegular(const QString& path, qint64 limit, Links links) {
    return readRegularWith<Read>(path, limit, links, readUpTo);
}

FileAccess::MappedBytes::~MappedBytes() {
    if (m_data)
        ::munmap(m_data, m_capacity);
}

// Emptying the source leaves one owner for the mapping, so it is unmapped once.
FileAccess::MappedBytes::MappedBytes(MappedBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

FileAccess::MappedBytes& FileAccess::MappedBytes::operator=(MappedBytes&& other) noexcept {
    // Without this test, moving an object onto itself would unmap its bytes and then keep the
    // pointer to them.
    if (this != &other) {
        if (m_data)
            ::munmap(m_data, m_capacity);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

FileAccess::MappedRead FileAccess::readRegularMapped(const QString& path, qint64 limit, Links links) {
    return readRegularWith<MappedRead>(path, limit, links, [](int fd, qint64 most, int& error) {
        error = 0;
        MappedBytes bytes;
        // Room for the size the file has now and one byte more, so that the read that finds its
        // end needs no more room; a file that grows meanwhile gets twice the room, up to the bound.
        struct stat st {};
        const qint64 expected = ::fstat(fd, &st) == 0 ? std::max<qint64>(st.st_size, 0) : 0;
        // Moves the bytes to a larger mapping, as an anonymous mapping starts empty. With a high
        // bound, a file of 10000 bytes first gets 10001, then 20002 if it has grown. The floor of
        // 4096 keeps small files from growing in tiny steps, and `most` caps both.
        const auto grow = [&](qint64 wanted) {
            const auto capacity = static_cast<std::size_t>(std::min(std::max<qint64>(wanted, 4096), most));
            void* data =
                ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // The old mapping is left as it was, still owned by `bytes`, whose destructor releases
            // it.
            if (data == MAP_FAILED) {
                error = errno;
                return false;
            }
            if (bytes.m_data) {
                std::memcpy(data, bytes.m_data, bytes.m_size);
                ::munmap(bytes.m_data, bytes.m_capacity);
            }
            bytes.m_data = data;
            bytes.m_capacity = capacity;
            return true;
        };
        if (!grow(std::min(expected, most - 1) + 1))
            return bytes;
        while (qint64(bytes.m_size) < most) {
            // Here the capacity is below `most`, so doubling, even when capped, always adds room
            // and the next read never asks for zero bytes, which would look like the end of the
            // file.
            if (bytes.m_size == bytes.m_capacity && !grow(qint64(bytes.m_capacity) * 2))
                break;
            const ssize_t n = FileAccess::readSome(fd, static_cast<char*>(bytes.m_data) + bytes.m_size,
                                                   bytes.m_capacity - bytes.m_size);
            if (n < 0) {
                error = errno;
                break;
            }
            if (n == 0)
                break;
            bytes.m_size += static_cast<std::size_t>(n);
        }
        return bytes;
    });
}

ssize_t FileAccess::readSome(int fd, void* into, std::size_t most) {
    for (;;) {
        const ssize_t n = ::read(fd, into, most);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int FileAccess::writeAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 for a non-empty write counts as a full disk; retrying it could loop
        // without end.
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

QString FileAccess::notRegularMessage(const QString& path) {
    return QStringLiteral("%1 is not a regular file").arg(path);
}

QString FileAccess::sizeText(qint64 bytes) {
    static const char* const units[] = {"bytes", "KiB", "MiB", "GiB", "TiB"};
    int unit = 0;
    // Divides only while nothing is lost: 65536 becomes "64 KiB", but 1536 stays "1536 bytes". The
    // bound of 4 is the last index in `units`.
    while (unit < 4 && bytes >= 1024 && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    return QString::number(bytes) + u' ' + QLatin1String(units[unit]);
}

QString FileAccess::systemMessage(int error) {
    // strerror_r, not strerror: saves and reads also run off the main thread. This is glibc's
    // form, which returns the text (in the buffer or a static one).
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

Result<void, QString> FileAccess::createFolders(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const auto failed = [](const QString& which, int error) {
        return Result<void, QString>::failure(
            QStringLiteral("Could not create folder %1: %2").arg(which, systemMessage(error)));
    };
    // One folder at a time from the root, so that the message names the one that could not be made.
    const QStringList parts = clean.split(u'/');
    QString prefix;
    for (const QString& part : parts) {
        prefix += part;
        if (!prefix.isEmpty() && ::mkdir(QFile::encodeName(prefix).constData(), 0777) != 0 && errno != EEXIST)
            return failed(prefix, errno);
        prefix += u'/';
    }
    if (!QFileInfo(clean).isDir())
        return failed(clean, ENOTDIR);
    return Result<void, QString>::success();
}

namespace {

Result<void, QString> writeError(const QString& path, int error) {
    return Result<void, QString>::failure(
        QStringLiteral("Could not write %1: %2").arg(path, FileAccess::systemMessage(error)));
}

// The absolute path gives a folder to sync even when the path is a bare file name.
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

} // namespace

// Random digits after the prefix, so that no one can put something at the name beforehand.
QString FileAccess::temporaryPrefix(const QString& path) {
    // A file name may take 255 bytes; the temporary one adds 24 (".saving-" and 16 digits), so a
    // long name is cut, at a character boundary, to leave room for them.
    constexpr qsizetype kLongestName = 255, kAdded = 24;
    const QFileInfo info(path);
    QByteArray name = info.fileName().toUtf8();
    if (name.size() + kAdded <= kLongestName)
        return path + QStringLiteral(".saving-");
    qsizetype cut = kLongestName - kAdded;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    name.truncate(cut);
    const QString folder = path.left(path.size() - info.fileName().size());
    return folder + QString::fromUtf8(name) + QStringLiteral(".saving-");
}

Result<void, QString> FileAccess::writeAtomically(const QString& path, const QByteArray& bytes) {
    // A file that is replaced keeps its mode, owner and group; a new one (also in the place of a
    // link, which is replaced) is created as the shell creates one, 0666 less the umask.
    struct stat old {};
    const bool replacesFile = ::lstat(QFile::encodeName(path).constData(), &old) == 0 && S_ISREG(old.st_mode);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
        const QString suffix =
            QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        temporary = QFile::encodeName(temporaryPrefix(path) + suffix);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return writeError(path, errno);
    }
    if (fd < 0)
        return writeError(path, EEXIST);
    // On each way out the temporary file goes; what the caller hears is why the write failed.
    auto fail = [&](int error) {
        ::close(fd);
        static_cast<void>(::unlink(temporary.constData()));
        return writeError(path, error);
    };
    if (const int error = writeAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())); error != 0)
        return fail(error);
    if (replacesFile) {
        // Owner and group first (a change of owner clears set-id bits); a writer that may not give
        // the file away keeps at least its group where it is a member. What cannot be kept (a
        // file system without owners) leaves the new file as created: the bytes matter more.
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            if (::fchown(fd, old.st_uid, old.st_gid) != 0)
                static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
        static_cast<void>(::fchmod(fd, old.st_mode & 0777));
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        static_cast<void>(::unlink(temporary.constData()));
        return writeError(path, error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        static_cast<void>(::unlink(temporary.constData()));
        return writeError(path, error);
    }
    // The new file is in place and readable from here on; a folder that cannot be synced only
    // means the rename might not outlive a power cut, and failing now would report as lost a
    // write that every reader already sees. So the folder's sync is tried, its error not passed on.
    const int dir = ::open(QFile::encodeName(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        static_cast<void>(::fsync(dir));
        ::close(dir);
    }
    return Result<void, QString>::success();
}

namespace {

// Sixteen lowercase hexadecimal digits, or one to ten decimal ones.
bool isTemporarySuffix(const QString& suffix) {
    const auto all = [&suffix](auto digit) { return std::all_of(suffix.cbegin(), suffix.cend(), digit); };
    const auto decimal = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto hexadecimal = [decimal](QChar c) { return decimal(c) || (c >= u'a' && c <= u'f'); };
    return (suffix.size() == 16 && all(hexadecimal)) ||
           (suffix.size() >= 1 && suffix.size() <= 10 && all(decimal));
}

} // namespace

void FileAccess::removeLeftoverTemporaries(const QString& path, std::chrono::seconds olderThan) {
    const QFileInfo info(temporaryPrefix(path));
    const QString prefix = info.fileName();
    QDir dir = info.absoluteDir();
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*")},
                      QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    const std::time_t now = std::time(nullptr);
    for (const QString& name : names) {
        if (!isTemporarySuffix(name.mid(prefix.size())))
            continue;
        const QByteArray leftover = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(leftover.constData(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) &&
            now - st.st_mtime >= olderThan.count())
            ::unlink(leftover.constData());
    }
}

Result<void, QString> FileAccess::writeExport(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat target {};
    if (::stat(name.constData(), &target) != 0 || S_ISREG(target.st_mode)) {
        // A killed export leaves its temporary file; a later one into the same place removes
        // those of its own pattern once they are old enough that no export can still be writing.
        removeLeftoverTemporaries(path, std::chrono::minutes(1));
        return writeAtomically(path, bytes);
    }
    if (S_ISDIR(target.st_mode))
        return writeError(path, EISDIR);
    if (!S_ISFIFO(target.st_mode) && !S_ISCHR(target.st_mode))
        return Result<void, QString>::failure(notRegularMessage(path));
    // A FIFO, a terminal, /dev/stdout, /dev/null: written where it is, never replaced. Opened
    // without waiting, so a FIFO that nothing reads is refused rather than a wait without end.
    const int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENXIO ? Result<void, QString>::failure(
                                    QStringLiteral("Could not write %1: nothing reads from it").arg(path))
                              : writeError(path, errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
        ::close(fd);
        return Result<void, QString>::failure(notRegularMessage(path));
    }
    // The reader takes the bytes at its own pace.
    static_cast<void>(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK));
    const int error = writeAll(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        return writeError(path, errno);
    if (error != 0)
        return writeError(path, error);
    return Result<void, QString>::success();
}

Result<void, QString> FileAccess::moveAside(const QString& path) {
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QStringLiteral("-") + QString::number(n);
    // link() + unlink() rather than rename(): rename would replace a file that appeared meanwhile.
    const QByteArray from = QFile::encodeName(path), to = QFile::encodeName(target);
    if (::link(from.constData(), to.constData()) != 0) {
        if (!QFile::rename(path, target))
            return Result<void, QString>::failure(
                QStringLiteral("Could not keep the unreadable %1 aside as %2: %3")
                    .arg(path, target, FileAccess::systemMessage(errno)));
        return Result<void, QString>::success();
    }
    if (::unlink(from.constData()) != 0)
        return Result<void, QString>::failure(QStringLiteral("Could not keep the unreadable %1 aside: %2")
                                                  .arg(path, FileAccess::systemMessage(errno)));
    return Result<void, QString>::success();
}

} // namespace huewick
