#pragma once

#include "palette/result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace huewick {

// Opening the files that Huewick reads and writes in the user's folders, where anyone who can
// write there may have put a FIFO, a device, a folder or a link in a file's place: only a regular
// file is kept open (checked on the open descriptor), nothing blocks, and reads have a bound.
class FileAccess {
  public:
    // Whether a symbolic link at the path's last component is followed. Files that are ours to
    // create are opened without following one.
    enum class Links { follow, refuse };

    struct Opened {
        int fd = -1;             // open descriptor of a regular file; -1 when there is none
        int error = 0;           // errno of the failure (ENOENT: nothing at the path)
        bool notRegular = false; // something is there, but not a regular file
        bool ok() const { return fd >= 0; }
    };

    // Opens the path with `flags` (O_RDONLY, O_WRONLY…; O_NONBLOCK and O_CLOEXEC are added, and
    // O_NOFOLLOW when links are refused). Anything but a regular file is closed again without
    // being read or written, and reported as notRegular.
    static Opened openRegular(const QString& path, int flags, Links links);

    struct Read {
        bool exists = false; // false: nothing at the path, not even a dangling link
        QByteArray bytes;
        QString error; // set when something is there but could not be read
    };

    // The whole regular file at the path, when it holds at most `limit` bytes. Errors:
    // "<path> is not a regular file", "<path> is larger than <limit>",
    // "Could not read <path>: <reason>".
    static Read readRegular(const QString& path, qint64 limit, Links links);

    // Bytes held in an anonymous memory mapping of their own, for a file of megabytes (the saved
    // palettes). On the heap, a block that large would leave glibc keeping as much memory once it
    // is freed: freeing it raises malloc's mmap threshold to its size (so later blocks up to that
    // size come from the heap) and the trim threshold to twice that. A mapping goes back to the
    // system when it is released. Move-only.
    class MappedBytes {
      public:
        MappedBytes() = default;
        ~MappedBytes();
        MappedBytes(MappedBytes&& other) noexcept;
        MappedBytes& operator=(MappedBytes&& other) noexcept;

        std::string_view view() const { return {static_cast<const char*>(m_data), m_size}; }
        qint64 size() const { return qint64(m_size); }

      private:
        friend class FileAccess;
        void* m_data = nullptr;
        std::size_t m_size = 0;     // bytes read
        std::size_t m_capacity = 0; // bytes mapped
    };

    struct MappedRead {
        bool exists = false;
        MappedBytes bytes;
        QString error;
    };

    // readRegular into a mapping of its own: the same checks, bound and errors.
    static MappedRead readRegularMapped(const QString& path, qint64 limit, Links links);

    // Reads at most `limit` bytes from the descriptor's current offset.
    static QByteArray readUpTo(int fd, qint64 limit, int& error);
    // read(2) that goes on after a signal: the bytes read, 0 at the end, -1 with errno set.
    static ssize_t readSome(int fd, void* into, std::size_t most);
    // Writes all `size` bytes (going on after a signal and after short writes): 0, or the error
    // (ENOSPC where the system takes nothing).
    static int writeAll(int fd, const char* data, std::size_t size);

    // "<path> is not a regular file".
    static QString notRegularMessage(const QString& path);
    // A byte count as people write it: "1 GiB", "64 KiB", "100 bytes".
    static QString sizeText(qint64 bytes);
    // Writes the bytes to the path atomically: a temporary file beside the target (temporaryPrefix
    // and 16 random hexadecimal digits), created afresh (never through a link or over anything
    // already there) with the mode, owner and group of the regular file it replaces (where the
    // writer may set them) or else 0666 less the umask, synced to the disk, then renamed over the
    // target (and the folder synced, so
    // the rename survives a power cut). On any failure the target is untouched and the reason is
    // the system's own: "Could not write <path>: No space left on device".
    [[nodiscard]] static Result<void, QString> writeAtomically(const QString& path, const QByteArray& bytes);
    // What an export writes to the path the user gave: a FIFO, a terminal or another character
    // device (/dev/stdout, /dev/null) is written in place, never replaced (a FIFO that nothing
    // reads is refused); a folder, a socket or a block device is refused; anything else, a link
    // included, is written atomically as writeAtomically writes it.
    [[nodiscard]] static Result<void, QString> writeExport(const QString& path, const QByteArray& bytes);
    // Removes the temporary files of the path's pattern (temporaryPrefix and 16 hexadecimal
    // digits, or the process id of earlier versions) last changed at least `olderThan` ago:
    // files and links only (a dangling one included), never what a link points to.
    static void removeLeftoverTemporaries(const QString& path, std::chrono::seconds olderThan);
    // "<file>.saving-": the start of the temporary files' names; for a file name too long to take
    // 24 bytes more (255 bytes in all), the name cut at a character boundary to 231 bytes (earlier versions
    // ended them in the writer's process id instead of random digits).
    static QString temporaryPrefix(const QString& path);

    // Moves an unreadable file aside as "<path>.unreadable-<UTC time>", next to it, never over an
    // earlier one.
    [[nodiscard]] static Result<void, QString> moveAside(const QString& path);

    // The system's words for an errno value ("No space left on device").
    static QString systemMessage(int error);

    // Creates the folder and its missing parents; an existing folder is fine. The error:
    // "Could not create folder <the folder that could not be made>: <reason>".
    [[nodiscard]] static Result<void, QString> createFolders(const QString& folder);
};

} // namespace huewick
