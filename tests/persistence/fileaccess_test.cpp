#include "persistence/fileaccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <unistd.h>

using namespace huewick;

namespace {

// The saved palettes are read into a mapping of their own (readRegularMapped): the bytes must be
// the file's, to the last one, at every size around the mapping's pages and the read bound, and
// what readRegular refuses it refuses alike.
TEST(FileAccess, AMappedReadGivesTheWholeFileOrWhatReadRegularSays) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    struct {
        qint64 size;
        qint64 limit;
        bool refused;
    } cases[] = {
        {0, 100, false},         {1, 100, false},         {4095, 1 << 20, false}, {4096, 1 << 20, false},
        {4097, 1 << 20, false},  {100000, 100000, false}, {100001, 100000, true}, {10, 0, true},
        {70000, 1 << 20, false}, // more than one read of 64 KiB
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        std::string bytes;
        for (qint64 i = 0; i < c.size; ++i)
            bytes += char('a' + i % 23);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(bytes.data(), qint64(bytes.size())), c.size);
        }
        const FileAccess::MappedRead mapped =
            FileAccess::readRegularMapped(path, c.limit, FileAccess::Links::follow);
        const FileAccess::Read plain = FileAccess::readRegular(path, c.limit, FileAccess::Links::follow);
        EXPECT_TRUE(mapped.exists);
        EXPECT_EQ(mapped.error, plain.error);
        EXPECT_EQ(!mapped.error.isEmpty(), c.refused);
        EXPECT_EQ(mapped.bytes.view(), c.refused ? std::string() : bytes);
    }

    const FileAccess::MappedRead missing =
        FileAccess::readRegularMapped(dir.filePath(QStringLiteral("none")), 100, FileAccess::Links::follow);
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.error.isEmpty());
    const FileAccess::MappedRead folder =
        FileAccess::readRegularMapped(dir.path(), 100, FileAccess::Links::follow);
    EXPECT_EQ(folder.error, dir.path() + " is not a regular file");
}

// A regular file whose size says 0 while it holds text (as the kernel's files do) is read to its
// end: the room grows past the first page as the reads need it.
TEST(FileAccess, AMappedReadGrowsPastTheSizeTheFileGave) {
    FileAccess::MappedRead maps =
        FileAccess::readRegularMapped(QStringLiteral("/proc/self/maps"), 1 << 24, FileAccess::Links::follow);
    ASSERT_TRUE(maps.error.isEmpty()) << maps.error.toStdString();
    const std::string_view text = maps.bytes.view();
    ASSERT_GT(text.size(), 4096u) << "a process with Qt maps more than a page of lines";
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("[stack]"), std::string_view::npos);

    // Moved, the bytes go with the new owner.
    const std::string copy(text);
    const FileAccess::MappedBytes moved = std::move(maps.bytes);
    EXPECT_EQ(moved.view(), copy);
    EXPECT_TRUE(maps.bytes.view().empty());
}

mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A rewrite keeps the replaced file's mode, owner and group; a new file is made as the shell makes
// one, 0666 less the umask.
TEST(FileAccess, ARewriteKeepsTheModeAndOwnerAndANewFileFollowsTheUmask) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.json"));
    for (const mode_t mode : {0600, 0664, 0640, 0644, 0400}) {
        SCOPED_TRACE(mode);
        writeBytes(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(FileAccess::writeAtomically(path, "new").succeeded);
        EXPECT_EQ(modeOf(path) & 07777, mode);
        ASSERT_TRUE(FileAccess::writeExport(path, "newer").succeeded);
        EXPECT_EQ(modeOf(path) & 07777, mode);
        QFile::remove(path);
    }
    for (const mode_t umask : {002, 022, 077}) {
        SCOPED_TRACE(umask);
        const mode_t before = ::umask(umask);
        const auto written = FileAccess::writeAtomically(path, "new");
        ::umask(before);
        ASSERT_TRUE(written.succeeded);
        EXPECT_EQ(modeOf(path) & 07777, 0666 & ~umask);
        QFile::remove(path);
    }
    // Another user's file, rewritten by root, stays theirs.
    if (::geteuid() == 0) {
        writeBytes(path, "old");
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        ASSERT_TRUE(FileAccess::writeAtomically(path, "new").succeeded);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
    }
}

// An export into something that is not a regular file writes into it in place or is refused;
// it is never replaced by a regular file.
TEST(FileAccess, AnExportIntoAFifoOrADeviceWritesInPlaceAndNeverReplacesIt) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out.gpl"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // With nothing reading it: refused at once, no wait.
    const auto unread = FileAccess::writeExport(fifo, "GIMP Palette\n");
    EXPECT_FALSE(unread.succeeded);
    EXPECT_EQ(unread.error, "Could not write " + fifo + ": nothing reads from it");
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    // With a reader: the reader gets the bytes, and the FIFO stays.
    QByteArray received;
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
    });
    Result<void, QString> written = Result<void, QString>::failure(QString());
    for (int attempt = 0; attempt < 500 && !written.succeeded; ++attempt) { // until the reader is there
        written = FileAccess::writeExport(fifo, "GIMP Palette\n");
        if (!written.succeeded)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    EXPECT_TRUE(written.succeeded) << written.error.toStdString();
    EXPECT_EQ(received, "GIMP Palette\n");
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
    // A character device is written in place; a link to one is followed, not replaced.
    EXPECT_TRUE(FileAccess::writeExport(QStringLiteral("/dev/null"), "x").succeeded);
    EXPECT_TRUE(S_ISCHR(modeOf(QStringLiteral("/dev/null"))));
    const QString link = dir.filePath(QStringLiteral("null.gpl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), link));
    EXPECT_TRUE(FileAccess::writeExport(link, "x").succeeded);
    EXPECT_TRUE(S_ISLNK(modeOf(link)));
    // A folder is refused and stays a folder.
    const auto folder = FileAccess::writeExport(dir.path(), "x");
    EXPECT_FALSE(folder.succeeded);
    EXPECT_TRUE(S_ISDIR(modeOf(dir.path())));
}

// A later export into the same place removes the temporary files a killed one left: those of its
// own pattern that are over a minute old (a younger one may be another export's, still writing).
TEST(FileAccess, AnExportRemovesItsOwnStaleTemporaryFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.ase"));
    const QString stale = path + ".saving-0123456789abcdef", fresh = path + ".saving-fedcba9876543210";
    const QStringList others{path + ".saving-notours", path + ".saving-0123456789ABCDEF",
                             dir.filePath(QStringLiteral("other.ase.saving-0123456789abcdef"))};
    for (const QString& f : QStringList{stale, fresh} + others)
        writeBytes(f, "half");
    const std::time_t old = std::time(nullptr) - 120;
    for (const QString& f : QStringList{stale} + others) {
        const struct utimbuf times { old, old };
        ASSERT_EQ(::utime(QFile::encodeName(f).constData(), &times), 0);
    }
    ASSERT_TRUE(FileAccess::writeExport(path, "ASEF").succeeded);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(fresh));
    for (const QString& f : others)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

// Any name the folder can hold is written, a 255-byte one too: the temporary file's name is cut to
// fit, and a later export still knows it as its own.
TEST(FileAccess, ALongestFileNameIsWrittenAndItsTemporaryFilesKnown) {
    QTemporaryDir dir;
    for (const std::string& name :
         {std::string(251, 'a') + ".ase", std::string(125, 'a') + std::string(42, 'x') +
                                              "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9" +
                                              std::string(68, 'b') + ".ase"}) {
        const QString path = dir.filePath(QString::fromStdString(name));
        ASSERT_LE(name.size(), 255u);
        ASSERT_TRUE(FileAccess::writeAtomically(path, "ASEF").succeeded) << name.size();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromStdString(name)});
        const QString prefix = FileAccess::temporaryPrefix(path);
        EXPECT_LE(QFileInfo(prefix).fileName().toUtf8().size() + 16, 255);
        EXPECT_TRUE(QFileInfo(prefix).fileName().toUtf8().isValidUtf8());
        const QString stale = prefix + "0123456789abcdef";
        writeBytes(stale, "half");
        const std::time_t old = std::time(nullptr) - 120;
        const struct utimbuf times { old, old };
        ASSERT_EQ(::utime(QFile::encodeName(stale).constData(), &times), 0);
        ASSERT_TRUE(FileAccess::writeExport(path, "ASEF").succeeded);
        EXPECT_FALSE(QFile::exists(stale));
        QFile::remove(path);
    }
}

} // namespace
