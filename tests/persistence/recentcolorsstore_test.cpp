#include "persistence/recentcolorsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace huewick;

namespace {

// Each test starts in a new temporary folder, with no Huewick folder in it until write() or a save
// creates one.
class RecentStore : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Huewick/recent-colors.json"; }
    // Creates the parent folders first, so a case can plant a file before the store has ever
    // saved.
    void write(const QString& where, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(where).absolutePath());
        QFile f(where);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& where) {
        QFile f(where);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Folders and system entries are included, because a folder or a pipe can be moved aside just
    // like a file.
    QStringList aside() {
        return QDir(dir.path() + "/Huewick")
            .entryList({"recent-colors.json.unreadable-*"}, QDir::AllEntries | QDir::System);
    }
};

TEST_F(RecentStore, RoundTripAndTheDefaultPlace) {
    const std::vector<RGBAColor> colors{RGBAColor(1, 0, 0), RGBAColor(0.2, 0.4, 0.6, 0.5)};
    RecentColorsStore store(path());
    EXPECT_TRUE(store.load().empty()) << "no file, no colours";
    ASSERT_TRUE(store.save(colors).succeeded);
    EXPECT_EQ(store.load(), colors);
    EXPECT_TRUE(read(path()).startsWith("[\n  {\n    \"alpha\" : 1,"));

    qputenv("XDG_STATE_HOME", "/state/here");
    EXPECT_EQ(RecentColorsStore::defaultPath(), "/state/here/Huewick/recent-colors.json");
    qputenv("XDG_STATE_HOME", "relative/is/ignored");
    EXPECT_EQ(RecentColorsStore::defaultPath(),
              QDir::homePath() + "/.local/state/Huewick/recent-colors.json");
    qunsetenv("XDG_STATE_HOME");
}

// What cannot be read gives no colours, stays where it is until the next save, which keeps it aside.
// The file is ours alone: what a hand or another program put there is not taken as it stands.
// Channels that are not finite numbers from 0 to 1 drop their entry, a colour that comes again
// counts only where it comes first (the newest), and no more than 12 are given.
TEST_F(RecentStore, ALoadDropsBadEntriesAndRepeatsAndKeepsTwelve) {
    auto entry = [](const char* red, const char* green, const char* blue, const char* alpha) {
        return QByteArray("{\"alpha\": ") + alpha + ", \"blue\": " + blue + ", \"green\": " + green +
               ", \"red\": " + red + "}";
    };
    QByteArrayList entries{
        entry("0.5", "0.5", "0.5", "1"),     entry("0.5", "0.5", "0.5", "1"), // the same twice
        entry("1", "0", "-1e308", "1e308"),  entry("1.5", "0", "0", "1"),
        entry("0", "0", "-0.001", "1"),      entry("0", "0", "0", "1.0000001"),
        entry("0.5", "0.5", "0.5", "0.5"),   // the same hex, another alpha: kept
        entry("0.50001", "0.5", "0.5", "1"), // the same hex text as the first: a repeat
    };
    for (int i = 0; i < 20; ++i)
        entries.push_back(entry("0", "0", QByteArray::number(i / 255.0, 'g', 17), "1"));
    write(path(), "[" + entries.join(",") + "]");
    const std::vector<RGBAColor> loaded = RecentColorsStore(path()).load();
    ASSERT_EQ(loaded.size(), 12u);
    EXPECT_EQ(loaded[0], RGBAColor(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(loaded[1], RGBAColor(0.5, 0.5, 0.5, 0.5));
    for (std::size_t i = 2; i < loaded.size(); ++i)
        EXPECT_EQ(loaded[i], RGBAColor(0, 0, (i - 2) / 255.0, 1)) << i;

    // 12 copies of one colour are one colour.
    QByteArrayList twelve;
    for (int i = 0; i < 12; ++i)
        twelve.push_back(entry("0.2", "0.4", "0.6", "1"));
    write(path(), "[" + twelve.join(",") + "]");
    EXPECT_EQ(RecentColorsStore(path()).load(), (std::vector<RGBAColor>{RGBAColor(0.2, 0.4, 0.6, 1)}));
}

TEST_F(RecentStore, UnreadableFilesAreNotReadAndAreKeptAsideOnSave) {
    const struct {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"not JSON", [&] { write(path(), "recent"); }},
        {"not the format", [&] { write(path(), "{\"red\": 1}"); }},
        {"too large", [&] { write(path(), "[" + QByteArray(RecentColorsStore::kMaxBytes, ' ') + "]"); }},
        {"a folder", [&] { QDir().mkpath(path()); }},
        {"a pipe",
         [&] {
             QDir().mkpath(QFileInfo(path()).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
         }},
    };
    for (const auto& c : cases) {
        QDir(dir.path() + "/Huewick").removeRecursively();
        c.make();
        RecentColorsStore store(path());
        EXPECT_TRUE(store.load().empty()) << c.what;
        EXPECT_TRUE(QFileInfo(path()).exists()) << c.what;
        EXPECT_TRUE(aside().isEmpty()) << c.what;
        ASSERT_TRUE(store.save({RGBAColor(1, 1, 1)}).succeeded) << c.what;
        EXPECT_EQ(store.load(), std::vector<RGBAColor>{RGBAColor(1, 1, 1)}) << c.what;
        EXPECT_EQ(aside().size(), 1) << c.what;
    }
}

// A link at the file's place is replaced by our file; what it pointed to is never written.
TEST_F(RecentStore, ASaveNeverWritesThroughALink) {
    const QString theirs = dir.path() + "/theirs.txt";
    write(theirs, "someone else's");
    QDir().mkpath(dir.path() + "/Huewick");
    ASSERT_TRUE(QFile::link(theirs, path()));
    RecentColorsStore store(path());
    ASSERT_TRUE(store.save({RGBAColor(0, 0, 1)}).succeeded);
    EXPECT_EQ(read(theirs), "someone else's");
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(store.load(), std::vector<RGBAColor>{RGBAColor(0, 0, 1)});
}

} // namespace
