/*
 * Checks how PalettePersistence loads and saves the list of palettes in one JSON file, using real
 * files in a temporary folder. A load gives a list and a snapshot; a save hands both to update()
 * with an edit, and gets back the new list and snapshot for the next save. The tests put trouble
 * between those steps: other writers, unreadable or oversized content, things that are not regular
 * files, leftover temporaries and lock files in several states. They then compare the result, the
 * error text and what is left on disk.
 */
#include "englishsystemtexts.h"
#include "persistence/jsoncodec.h"
#include "persistence/palettepersistence.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

using namespace huewick;

namespace {

// Equal n gives equal palettes, so a loaded list can be compared with a freshly built one. The id
// differs only in its last byte, which keeps ids distinct for n from 0 to 255; the 0x40 puts a 4
// in the version digit of the standard UUID layout.
SavedPalette palette(int n) {
    Uuid id;
    id.bytes[15] = static_cast<std::uint8_t>(n);
    id.bytes[6] = 0x40;
    return SavedPalette{id,
                        "P" + std::to_string(n),
                        *JsonCodec::parseDate("2025-01-15T09:30:00Z"),
                        RGBAColor(n / 255.0, 0.5, 0.25, 1),
                        {{"source", "Source \u2014 P", RGBAColor(1, 0, 0), {}}}};
}

// A file that cannot be opened reads as empty, just like a file of no bytes, so a comparison with
// an empty array does not prove that the file exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the test that called it. The bytes are flushed when
// f goes out of scope, so the file is complete on return.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<std::string> names(const std::vector<SavedPalette>& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& p : list)
        out.push_back(p.name);
    return out;
}

// Googletest builds a new fixture for each test, so each starts with its own temporary folder, in
// which the Huewick subfolder does not exist yet.
class Store : public ::testing::Test {
  protected:
    // Must stay declared before store: members are initialised in order of declaration, and
    // store's initialiser calls path(), which reads dir.
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Huewick/saved-palettes.json"; }
    PalettePersistence store{path()};

    // Inserts a palette at the front as a model does: from its last snapshot.
    PalettePersistence::UpdateResult insert(std::vector<SavedPalette>& list,
                                            PalettePersistence::Snapshot& snapshot, const SavedPalette& p) {
        // The edit works on the list that update() passes in, which can hold palettes other
        // writers saved since the snapshot. On success list and snapshot move forward together; on
        // failure both keep their old values, so a test can see that a refused save changed
        // nothing for the caller.
        auto result =
            store.update(list, snapshot, [&](std::vector<SavedPalette>& l) { l.insert(l.begin(), p); });
        if (result.value) {
            list = *result.value;
            snapshot = result.snapshot;
        }
        return result;
    }

    // Writes exactly this list, as a writer that replaces whatever is there would.
    QString replaceWith(const std::vector<SavedPalette>& palettes) {
        // Returns the error text, which is empty on success. The edit ignores the list it is
        // given, so the outcome does not depend on what was saved before.
        return store.update({}, {}, [&](std::vector<SavedPalette>& l) { l = palettes; }).error;
    }

    // The saved file cannot be read: the load and a save both fail with `expected`, nothing is
    // moved aside and nothing is written beside it.
    void expectRefused(const QString& expected) {
        const auto loaded = store.load();
        EXPECT_FALSE(loaded.value);
        EXPECT_EQ(loaded.error, expected);
        std::vector<SavedPalette> list;
        auto snapshot = loaded.snapshot;
        const auto result = insert(list, snapshot, palette(1));
        EXPECT_FALSE(result.value);
        EXPECT_EQ(result.error, expected);
        // System and Hidden are needed in the filter: without System, QDir leaves out FIFOs and
        // dangling links, so the odd file itself would be missing from the list. An exact match
        // also shows that no lock or temporary file was left behind.
        EXPECT_EQ(QDir(dir.path() + "/Huewick")
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"saved-palettes.json"});
    }
};

TEST_F(Store, FirstRunCreatesTheFolderOnTheFirstSave) {
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.value);
    EXPECT_TRUE(loaded.value->empty());
    EXPECT_FALSE(QDir(dir.path() + "/Huewick").exists()); // a load creates nothing
    EXPECT_TRUE(replaceWith({palette(1)}).isEmpty());
    // Compares bytes, so the file must hold exactly what the codec produces, with nothing before
    // or after it.
    EXPECT_EQ(readAll(path()).toStdString(), *JsonCodec::encodeSavedPalettes({palette(1)}).value);
    const auto back = store.load();
    ASSERT_TRUE(back.value);
    EXPECT_EQ(*back.value, std::vector<SavedPalette>{palette(1)});
}

TEST_F(Store, DeletingTheLastPaletteLeavesAnEmptyArray) {
    std::vector<SavedPalette> list;
    PalettePersistence::Snapshot snapshot = store.load().snapshot;
    ASSERT_TRUE(insert(list, snapshot, palette(1)).value);
    const auto result = store.update(list, snapshot, [](std::vector<SavedPalette>& l) { l.clear(); });
    ASSERT_TRUE(result.value) << result.error.toStdString();
    // The file stays and holds an empty array. A file of no bytes would not do, since a load
    // rejects that as unreadable.
    EXPECT_EQ(readAll(path()), QByteArray("[\n\n]"));
}

TEST_F(Store, ReplacesTheFileAtomicallyAndLeavesNoTemporaryFiles) {
    ASSERT_TRUE(replaceWith({palette(1), palette(2)}).isEmpty());
    ASSERT_TRUE(replaceWith({palette(3)}).isEmpty());
    EXPECT_EQ(*store.load().value, std::vector<SavedPalette>{palette(3)});
    const QStringList entries = QDir(dir.path() + "/Huewick").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{"saved-palettes.json"});
}

TEST_F(Store, FolderTakenByAFileFailsWithTheSystemsReason) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    // A plain file now has the name the store needs for its folder, so the folder cannot be made
    // and the save must stop there.
    writeFile(dir.path() + "/Huewick", "not a folder");
    const auto result = store.update({}, {}, [](auto& l) { l.push_back(palette(1)); });
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.error, "Could not create folder " + dir.path() + "/Huewick: Not a directory");
    EXPECT_EQ(readAll(dir.path() + "/Huewick"), QByteArray("not a folder"));
}

TEST_F(Store, UnreadableFileFailsToLoadAndIsNotChangedByTheLoad) {
    QDir().mkpath(dir.path() + "/Huewick");
    // Three ways to be unreadable: no bytes at all, text that is not JSON, and valid JSON whose
    // entry is not a palette.
    for (const QByteArray& garbage : {QByteArray(""), QByteArray("not json"), QByteArray("[{\"id\":1}]")}) {
        writeFile(path(), garbage);
        const auto loaded = store.load();
        EXPECT_FALSE(loaded.value);
        EXPECT_TRUE(loaded.snapshot.unreadable);
        EXPECT_TRUE(loaded.error.startsWith("The saved palettes in " + path() + " cannot be read: "))
            << loaded.error.toStdString();
        EXPECT_EQ(readAll(path()), garbage);
    }
}

TEST_F(Store, FirstSaveAfterAnUnreadableStartKeepsTheFileAside) {
    QDir().mkpath(dir.path() + "/Huewick");
    for (int round = 0; round < 2; ++round) {
        const QByteArray garbage = "garbage " + QByteArray::number(round);
        writeFile(path(), garbage);
        auto loaded = store.load();
        ASSERT_FALSE(loaded.value);
        std::vector<SavedPalette> list;
        // The snapshot comes from the failed load, so the store knows that the caller started from
        // an unreadable file. That is what lets this save move the file aside and write a new
        // list; with a snapshot from a readable file the save fails instead, as the next test
        // shows.
        ASSERT_TRUE(insert(list, loaded.snapshot, palette(round)).value);
        EXPECT_EQ(*store.load().value, std::vector<SavedPalette>{palette(round)});
    }
    // Both unreadable files are kept, neither over the other (they may share a second).
    const QStringList aside =
        QDir(dir.path() + "/Huewick").entryList({"saved-palettes.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 2);
    QStringList contents;
    for (const QString& name : aside) {
        // The name carries a UTC time to the second, and the optional number at the end tells
        // apart files set aside within the same second.
        EXPECT_TRUE(QRegularExpression("^saved-palettes\\.json\\.unreadable-\\d{8}T\\d{6}Z(-\\d+)?$")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        contents << QString::fromUtf8(readAll(dir.path() + "/Huewick/" + name));
    }
    // File names do not reliably follow the order of the rounds, so the contents are sorted before
    // the comparison.
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"garbage 0", "garbage 1"}));
}

TEST_F(Store, AFileThatBecameUnreadableMeanwhileMakesTheSaveFailAndStays) {
    std::vector<SavedPalette> list;
    auto snapshot = store.load().snapshot;
    ASSERT_TRUE(insert(list, snapshot, palette(1)).value);
    writeFile(path(), "{broken");
    // This snapshot dates from a successful save, so the broken content appeared after the caller
    // last saw the file. The store then reports it and neither moves it aside nor overwrites it.
    const auto result = insert(list, snapshot, palette(2));
    EXPECT_FALSE(result.value);
    EXPECT_TRUE(result.error.contains("cannot be read")) << result.error.toStdString();
    EXPECT_EQ(readAll(path()), QByteArray("{broken"));
}

TEST_F(Store, WritersThatSaveAlternatelyKeepEveryPalette) {
    std::vector<SavedPalette> a, b;
    auto snapA = store.load().snapshot;
    auto snapB = store.load().snapshot;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(insert(a, snapA, palette(10 + i)).value);
        ASSERT_TRUE(insert(b, snapB, palette(20 + i)).value);
    }
    // The saves ran in the order P10, P20, P11, P21, P12, P22, and each put its palette in front
    // of all that was in the file by then. Each writer's snapshot was one save behind, yet no
    // palette was lost.
    EXPECT_EQ(names(*store.load().value),
              (std::vector<std::string>{"P22", "P12", "P21", "P11", "P20", "P10"}));
    // b saved last, so its list equals the file, while a has not seen P22 yet. That P22 survives
    // a's delete below shows that the edit runs on the file's current list and not on a's own.
    EXPECT_EQ(names(b), names(*store.load().value));
    // A delete by one writer removes only that palette from what the other wrote.
    const auto removed =
        store.update(a, snapA, [](auto& l) { std::erase_if(l, [](auto& p) { return p.name == "P21"; }); });
    ASSERT_TRUE(removed.value);
    EXPECT_EQ(names(*removed.value), (std::vector<std::string>{"P22", "P12", "P11", "P20", "P10"}));
}

TEST_F(Store, ReadOnlyFolderFailsAndChangesNothing) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    // Root may write regardless of permission bits, so the save would succeed and the test would
    // fail for no good reason.
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    ASSERT_TRUE(replaceWith({palette(1)}).isEmpty());
    const QByteArray before = readAll(path());
    // Read and execute without write: the saved file can still be loaded, but nothing can be
    // created in the folder or renamed into it.
    QFile::setPermissions(dir.path() + "/Huewick", QFile::ReadOwner | QFile::ExeOwner);
    const auto result =
        store.update({palette(1)}, store.load().snapshot, [](auto& l) { l.push_back(palette(2)); });
    // Write permission comes back before the checks, so that the temporary folder can be removed
    // at the end whatever their outcome.
    QFile::setPermissions(dir.path() + "/Huewick", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.value);
    EXPECT_TRUE(result.error.contains("Permission denied")) << result.error.toStdString();
    EXPECT_EQ(readAll(path()), before);
}

// What a tester who can write in the user's folders may put in place of one of the store's files.
struct OddFile {
    const char* what;
    // Returns whether the thing was put in place. The second argument is a folder outside the
    // store; a file called nowhere turning up in it means that something was written through the
    // dangling link.
    std::function<bool(const QString& path, const QString& scratch)> plant;
};

// Each entry punishes a careless open in its own way. Reading a FIFO blocks until a writer comes,
// /dev/zero never ends, a folder cannot be read as a file, and a dangling link opened for creation
// makes its target.
const std::vector<OddFile> oddFiles = {
    {"a FIFO",
     [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
    {"a link to /dev/zero", [](const QString& p, const QString&) { return QFile::link("/dev/zero", p); }},
    {"a folder", [](const QString& p, const QString&) { return QDir().mkdir(p); }},
    {"a dangling link",
     [](const QString& p, const QString& scratch) { return QFile::link(scratch + "/nowhere", p); }},
};

// The kind of thing at the path, without following a link: it must be the same after the store ran.
mode_t kindAt(const QString& path) {
    struct stat st {};
    // S_IFMT keeps only the type bits, so permissions do not matter. The result is 0 when nothing
    // is there, which other tests use to check that a name is gone.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

TEST_F(Store, AnOddSavedFileIsNeverOpenedBlockingOrReplaced) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.what);
        QTemporaryDir scratch;
        // This removes the temporary folder itself too, so the next line has to make the whole
        // path again before anything can be planted.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/Huewick"));
        ASSERT_TRUE(odd.plant(path(), scratch.path()));
        const mode_t kind = kindAt(path());
        // The saved path is judged by what a link leads to, so /dev/zero counts as not regular
        // while the dangling link fails with the system's reason. The latter must not pass for a
        // first run, where a missing file loads as an empty list.
        const QString expected = QString(odd.what) == "a dangling link"
                                     ? "Could not read " + path() + ": No such file or directory"
                                     : path() + " is not a regular file";

        expectRefused(expected);
        EXPECT_EQ(kindAt(path()), kind);
        EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/nowhere"));
    }
}

TEST_F(Store, AnOddLockFileIsReportedAtOnceAndTheFileStays) {
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.what);
        QTemporaryDir scratch;
        QDir(dir.path()).removeRecursively();
        std::vector<SavedPalette> list;
        auto snapshot = store.load().snapshot;
        // A normal save comes first: it makes the folder again and gives the file a content that
        // the failed save below must not touch.
        ASSERT_TRUE(insert(list, snapshot, palette(1)).value);
        const QByteArray before = readAll(path());
        const QString lock = path() + ".lock";
        // Planting also shows that the save above released its lock, because a FIFO, link or
        // folder cannot be made at a name that is already taken.
        ASSERT_TRUE(odd.plant(lock, scratch.path()));
        const mode_t kind = kindAt(lock);

        const auto result = insert(list, snapshot, palette(2));
        EXPECT_FALSE(result.value);
        // Here the dangling link gets the same message as the others, unlike at the saved file's
        // path, so the lock path is judged without following links.
        EXPECT_EQ(result.error, lock + " is not a regular file");
        EXPECT_EQ(readAll(path()), before);
        EXPECT_EQ(kindAt(lock), kind);
        EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/nowhere"));
    }
}

TEST_F(Store, LeftoverTemporariesOfOurPatternGoAndNothingIsWrittenThroughThem) {
    QTemporaryDir scratch;
    std::vector<SavedPalette> list;
    auto snapshot = store.load().snapshot;
    ASSERT_TRUE(insert(list, snapshot, palette(1)).value);
    const QString prefix = path() + ".saving-";
    // Earlier versions named the temporary file by the writer's process id: a link planted at
    // this process's name would have been written through.
    const QStringList ours = {prefix + QString::number(::getpid()), prefix + "0123456789abcdef"};
    for (const QString& name : ours)
        ASSERT_TRUE(QFile::link(scratch.path() + "/nowhere", name));
    // Near misses of the pattern. The swept name has exactly 16 hex digits; this one has 17, and
    // "notes" has letters that are not hex digits. Both must survive the save with their content
    // unchanged.
    writeFile(prefix + "0123456789abcdef0", "not of our pattern");
    writeFile(prefix + "notes", "not of our pattern");

    ASSERT_TRUE(insert(list, snapshot, palette(2)).value);
    // The saved file must be a regular file in its own right: had a planted link been renamed into
    // place, kindAt() would report S_IFLNK.
    EXPECT_EQ(kindAt(path()), mode_t(S_IFREG));
    EXPECT_EQ(names(*store.load().value), (std::vector<std::string>{"P2", "P1"}));
    EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/nowhere"));
    for (const QString& name : ours)
        EXPECT_EQ(kindAt(name), mode_t(0)) << name.toStdString();
    EXPECT_EQ(readAll(prefix + "0123456789abcdef0"), "not of our pattern");
    EXPECT_EQ(readAll(prefix + "notes"), "not of our pattern");
}

TEST_F(Store, AnOddFileAtTheOldTemporaryNameNeitherStopsNorRedirectsASave) {
    // The old name, this process's id: links there are swept away, anything else is left where it
    // is and never opened, since the save writes under a name of its own.
    for (const OddFile& odd : oddFiles) {
        SCOPED_TRACE(odd.what);
        QTemporaryDir scratch;
        QDir(dir.path()).removeRecursively();
        std::vector<SavedPalette> list;
        auto snapshot = store.load().snapshot;
        ASSERT_TRUE(insert(list, snapshot, palette(1)).value);
        const QString planted = path() + ".saving-" + QString::number(::getpid());
        ASSERT_TRUE(odd.plant(planted, scratch.path()));
        const mode_t kind = kindAt(planted);

        const auto result = insert(list, snapshot, palette(2));
        ASSERT_TRUE(result.value) << result.error.toStdString();
        EXPECT_EQ(kindAt(path()), mode_t(S_IFREG));
        EXPECT_EQ(names(*store.load().value), (std::vector<std::string>{"P2", "P1"}));
        // Two of the four odd things are links and must be gone, which kindAt() reports as 0. The
        // FIFO and the folder keep their kind.
        EXPECT_EQ(kindAt(planted), kind == S_IFLNK ? mode_t(0) : kind);
        EXPECT_FALSE(QFileInfo::exists(scratch.path() + "/nowhere"));
    }
}

TEST_F(Store, AFileOverTheReadLimitIsRefusedAndNeverMovedAsideOrRewritten) {
    QDir().mkpath(dir.path() + "/Huewick");
    // 1 << 30 is 1 GiB, or 1073741824 bytes, so the extra byte makes this the smallest size that
    // is refused.
    const qint64 size = (qint64(1) << 30) + 1; // sparse: no disk space is used
    {
        // The inner block closes the file before the store looks at it.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
    }
    // The content is only zero bytes, which is no JSON either, but the size is what gets reported.
    // So the file is not set aside as other unreadable content would be.
    expectRefused(path() + " is larger than 1 GiB");
    EXPECT_EQ(QFileInfo(path()).size(), size);
}

// Huewick never writes a file it would not read back: a save that would pass the read limit is
// refused with that reason and leaves the file as it was, so the list can always be loaded and
// shrunk by a delete.
TEST_F(Store, ASaveThatWouldPassTheReadLimitIsRefused) {
    // A limit of 4096 bytes is reached after a handful of palettes, so the test needs no huge
    // file.
    PalettePersistence small(path(), PalettePersistence::kDefaultLockTimeoutMs, 4096);
    std::vector<SavedPalette> list;
    PalettePersistence::Snapshot snapshot;
    QString error;
    // Adds palettes until a save is refused. The bound of 100 only stops the loop if the limit
    // never takes effect; error is then still empty and the check after the loop fails.
    for (int i = 1; i < 100 && error.isEmpty(); ++i) {
        auto result = small.update(list, snapshot,
                                   [&](std::vector<SavedPalette>& l) { l.insert(l.begin(), palette(i)); });
        if (result.value) {
            list = *result.value;
            snapshot = result.snapshot;
        }
        error = result.error;
    }
    EXPECT_EQ(error, path() + " would be larger than 4 KiB");
    // At least one save must have gone through, or the comparisons below would say nothing and the
    // delete would erase from an empty list.
    ASSERT_FALSE(list.empty());
    EXPECT_LE(QFileInfo(path()).size(), 4096);
    const auto loaded = small.load();
    ASSERT_TRUE(loaded.value) << loaded.error.toStdString();
    // list was last set by a successful save, so equality shows that the refused one left no trace
    // in the file.
    EXPECT_EQ(*loaded.value, list);
    // A delete still goes through.
    const auto deleted =
        small.update(list, snapshot, [](std::vector<SavedPalette>& l) { l.erase(l.begin()); });
    ASSERT_TRUE(deleted.value) << deleted.error.toStdString();
    EXPECT_EQ(deleted.value->size(), list.size() - 1);
}

// A lock file as another writer leaves it: its lines, its age, and whether that writer is still
// at work (holding the file's system lock, as a live writer does while it writes its id).
struct LockFixture {
    const char* what;
    // A function and not a stored value, because the table is built at program start while the
    // process ids must be current when the test runs.
    std::function<QByteArray()> contents;
    // 0 leaves the file with the time at which it was just written.
    int ageSeconds;
    bool heldByALiveWriter;
    bool taken;          // the save takes the lock over at once
    bool namesTheHolder; // the message names the process in the lock
};

// A process number that no process has: a child that has already exited.
qint64 deadProcess() {
    // The child leaves through _exit() so that it runs none of the test program's exit handlers.
    // Waiting for it matters: until its parent has collected it, an exited child still occupies
    // its process number.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Goes with getpid() in the fixtures, so that the process number and the program name in a lock
// agree.
QByteArray thisProgram() {
    return QFileInfo(QFile::decodeName(QFile::symLinkTarget("/proc/self/exe").toUtf8())).fileName().toUtf8();
}

QByteArray lockLines(qint64 pid, const QByteArray& program, const QByteArray& host,
                     const QByteArray& machine) {
    // Five lines, each ended by a newline: process number, program, host, machine id and boot id.
    // The boot id is this system's even for the lock of another host, so that fixture differs by
    // host and machine only.
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machine + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

// The rows mostly differ in one respect from a neighbour. An empty lock 5 seconds old is taken,
// but not while its writer holds it. A dead process number counts only on this host, since another
// host's processes cannot be looked up here. At 40 seconds age decides alone, although the process
// named is running.
const std::vector<LockFixture> lockFixtures = {
    {"a lock naming a process that is gone",
     [] {
         return lockLines(deadProcess(), thisProgram(), QSysInfo::machineHostName().toUtf8(),
                          QSysInfo::machineUniqueId());
     },
     0, false, true, false},
    {"an empty lock older than a second", [] { return QByteArray(); }, 5, false, true, false},
    {"an empty lock whose writer is still writing it", [] { return QByteArray(); }, 5, true, false, false},
    {"a lock of a process that runs",
     [] {
         return lockLines(::getpid(), thisProgram(), QSysInfo::machineHostName().toUtf8(),
                          QSysInfo::machineUniqueId());
     },
     0, false, false, true},
    {"a lock of another host",
     [] { return lockLines(deadProcess(), "huewick", "elsewhere", "0123456789abcdef"); }, 0, false, false,
     true},
    {"a lock older than 30 seconds, whatever it says",
     [] { return lockLines(::getpid(), thisProgram(), "elsewhere", "0123456789abcdef"); }, 40, false, true,
     false},
};

TEST_F(Store, ALockIsTakenOverOnlyWhenItsWriterIsGone) {
    // A store that gives up waiting at once: what is not taken over fails on the first try.
    PalettePersistence impatient(path(), 0);
    for (const LockFixture& f : lockFixtures) {
        SCOPED_TRACE(f.what);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(replaceWith({palette(1)}).isEmpty());
        const QString lock = path() + ".lock";
        // Called once and kept, because each call to the first fixture's function would start a
        // new child and give another number than the one in the file.
        const QByteArray contents = f.contents();
        writeFile(lock, contents);
        QFile held(lock);
        ASSERT_TRUE(held.open(QIODevice::ReadOnly));
        if (f.heldByALiveWriter) {
            // flock() locks belong to the open file and not to the process, so this handle also
            // shuts out the store in the same process and can stand in for another writer. LOCK_NB
            // makes a failure show up at once instead of waiting.
            ASSERT_EQ(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);
        }
        if (f.ageSeconds > 0) {
            const QDateTime then = QDateTime::currentDateTime().addSecs(-f.ageSeconds);
            QFile touched(lock);
            ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
            // Has to come after the contents are written, since writing sets the modification time
            // to now.
            ASSERT_TRUE(touched.setFileTime(then, QFileDevice::FileModificationTime));
        }

        const auto result = impatient.update({palette(1)}, impatient.load().snapshot,
                                             [](auto& l) { l.insert(l.begin(), palette(2)); });
        if (f.taken) {
            ASSERT_TRUE(result.value) << result.error.toStdString();
            EXPECT_EQ(names(*impatient.load().value), (std::vector<std::string>{"P2", "P1"}));
            EXPECT_FALSE(QFileInfo::exists(lock)); // released after the save
        } else {
            EXPECT_FALSE(result.value);
            // An empty lock splits into one empty piece, which converts to 0. That is also the
            // busyHolder expected below when the lock names nobody.
            const qint64 holder = contents.split('\n').front().toLongLong();
            EXPECT_EQ(result.error,
                      (f.namesTheHolder ? "Another program (process " + QString::number(holder) + ")"
                                        : QString("Another program")) +
                          " is still saving " + path() + "; try again");
            EXPECT_EQ(names(*impatient.load().value), std::vector<std::string>{"P1"});
            EXPECT_EQ(readAll(lock), contents); // another writer's lock stays as it was
            // Tried once, the store says it is busy and who holds it, and does nothing else.
            const auto once = impatient.update(
                {palette(1)}, impatient.load().snapshot, [](auto&) {}, PalettePersistence::LockWait::once);
            // Being busy is kept apart from failing: with LockWait::once the error stays empty,
            // while the same lock gave the default call above a message.
            EXPECT_TRUE(once.busy);
            EXPECT_TRUE(once.error.isEmpty());
            EXPECT_EQ(once.busyHolder, f.namesTheHolder ? holder : 0);
        }
        // Closing the handle also drops the system lock, if this row took one.
        held.close();
        QFile::remove(lock);
    }
}

TEST_F(Store, ALockOfARunningProgramWhoseFileWasReplacedSinceIsNotTakenOver) {
    // An upgrade replaces the program's file while the panel runs: the system then names the
    // running program "<file> (deleted)", and it is still the writer that holds the lock.
    QTemporaryDir scratch;
    // The copy has the name written into the lock below, so the running process and the lock's
    // program line match until the file is removed.
    const QString program = scratch.path() + "/huewick";
    ASSERT_TRUE(QFile::copy("/bin/sleep", program));
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::execl(QFile::encodeName(program).constData(), "huewick", "600", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const QString exe = "/proc/" + QString::number(writer) + "/exe";
    // Between fork and exec the child still shows the test program here. Removing the copy before
    // that changes would leave exec without a file to run.
    while (QFile::symLinkTarget(exe) != program) // until the child runs the copy
        ::usleep(1000);
    // The process keeps running, because a removed file lives on while it is in use; only the name
    // in /proc changes.
    ASSERT_TRUE(QFile::remove(program));

    PalettePersistence impatient(path(), 0);
    ASSERT_TRUE(replaceWith({palette(1)}).isEmpty());
    writeFile(path() + ".lock", lockLines(writer, "huewick", QSysInfo::machineHostName().toUtf8(),
                                          QSysInfo::machineUniqueId()));
    const auto result =
        impatient.update({}, impatient.load().snapshot, [](auto& l) { l.push_back(palette(2)); });
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    // The child is ended and collected before these checks, so a failing one does not leave it
    // asleep in the background.
    EXPECT_FALSE(result.value);
    EXPECT_EQ(result.error, "Another program (process " + QString::number(writer) + ") is still saving " +
                                path() + "; try again");
}

TEST(StoreLocation, DefaultFollowsXdgDataHome) {
    QTemporaryDir dir;
    // The environment is shared by the whole test process, so the old value is kept and put back
    // for the tests that follow.
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(PalettePersistence::defaultPath(), dir.path() + "/Huewick/saved-palettes.json");
    qputenv("XDG_DATA_HOME", old);
}

} // namespace
