#include "persistence/fileaccess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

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

} // namespace
