#include "persistence/jsoncodec.h"
#include "persistence/palettepersistence.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace huewick;

namespace {

SavedPalette palette(int n) {
    Uuid id;
    id.bytes[15] = static_cast<std::uint8_t>(n);
    id.bytes[6] = 0x40;
    return SavedPalette{id, "P" + std::to_string(n), *JsonCodec::parseDate("2025-01-15T09:30:00Z"),
                        RGBAColor(n / 255.0, 0.5, 0.25, 1), {{"source", "Source \u2014 P", RGBAColor(1, 0, 0), {}}}};
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

std::vector<std::string> names(const std::vector<SavedPalette>& list) {
    std::vector<std::string> out;
    for (const auto& p : list)
        out.push_back(p.name);
    return out;
}

class Store : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/Huewick/saved-palettes.json"; }
    PalettePersistence store{path()};

    // Inserts a palette at the front as a model does: from its last snapshot.
    PalettePersistence::UpdateResult insert(std::vector<SavedPalette>& list, PalettePersistence::Snapshot& snapshot,
                                            const SavedPalette& p) {
        auto result = store.update(list, snapshot, [&](std::vector<SavedPalette>& l) { l.insert(l.begin(), p); });
        if (result.palettes) {
            list = *result.palettes;
            snapshot = result.snapshot;
        }
        return result;
    }
};

TEST_F(Store, FirstRunCreatesTheFolderOnTheFirstSave) {
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.palettes);
    EXPECT_TRUE(loaded.palettes->empty());
    EXPECT_FALSE(QDir(dir.path() + "/Huewick").exists()); // a load creates nothing
    EXPECT_TRUE(store.save({palette(1)}).isEmpty());
    EXPECT_EQ(readAll(path()).toStdString(), *JsonCodec::encodeSavedPalettes({palette(1)}).bytes);
    const auto back = store.load();
    ASSERT_TRUE(back.palettes);
    EXPECT_EQ(*back.palettes, std::vector<SavedPalette>{palette(1)});
}

TEST_F(Store, DeletingTheLastPaletteLeavesAnEmptyArray) {
    std::vector<SavedPalette> list;
    PalettePersistence::Snapshot snapshot = store.load().snapshot;
    ASSERT_TRUE(insert(list, snapshot, palette(1)).palettes);
    const auto result = store.update(list, snapshot, [](std::vector<SavedPalette>& l) { l.clear(); });
    ASSERT_TRUE(result.palettes) << result.error.toStdString();
    EXPECT_EQ(readAll(path()), QByteArray("[\n\n]"));
}

TEST_F(Store, ReplacesTheFileAtomicallyAndLeavesNoTemporaryFiles) {
    ASSERT_TRUE(store.save({palette(1), palette(2)}).isEmpty());
    ASSERT_TRUE(store.save({palette(3)}).isEmpty());
    EXPECT_EQ(*store.load().palettes, std::vector<SavedPalette>{palette(3)});
    const QStringList entries = QDir(dir.path() + "/Huewick").entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(entries, QStringList{"saved-palettes.json"});
}

TEST_F(Store, FolderTakenByAFileFailsWithTheSystemsReason) {
    writeFile(dir.path() + "/Huewick", "not a folder");
    const QString error = store.save({palette(1)});
    EXPECT_EQ(error, "Could not create folder " + dir.path() + "/Huewick: Not a directory");
    const auto result = store.update({}, {}, [](auto& l) { l.push_back(palette(1)); });
    EXPECT_FALSE(result.palettes);
    EXPECT_EQ(result.error, error);
    EXPECT_EQ(readAll(dir.path() + "/Huewick"), QByteArray("not a folder"));
}

TEST_F(Store, UnreadableFileFailsToLoadAndIsNotChangedByTheLoad) {
    QDir().mkpath(dir.path() + "/Huewick");
    for (const QByteArray& garbage : {QByteArray(""), QByteArray("not json"), QByteArray("[{\"id\":1}]")}) {
        writeFile(path(), garbage);
        const auto loaded = store.load();
        EXPECT_FALSE(loaded.palettes);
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
        ASSERT_FALSE(loaded.palettes);
        std::vector<SavedPalette> list;
        ASSERT_TRUE(insert(list, loaded.snapshot, palette(round)).palettes);
        EXPECT_EQ(*store.load().palettes, std::vector<SavedPalette>{palette(round)});
    }
    // Both unreadable files are kept, neither over the other (they may share a second).
    const QStringList aside =
        QDir(dir.path() + "/Huewick").entryList({"saved-palettes.json.unreadable-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 2);
    QStringList contents;
    for (const QString& name : aside) {
        EXPECT_TRUE(QRegularExpression("^saved-palettes\\.json\\.unreadable-\\d{8}T\\d{6}Z(-\\d+)?$")
                        .match(name)
                        .hasMatch())
            << name.toStdString();
        contents << QString::fromUtf8(readAll(dir.path() + "/Huewick/" + name));
    }
    contents.sort();
    EXPECT_EQ(contents, (QStringList{"garbage 0", "garbage 1"}));
}

TEST_F(Store, AFileThatBecameUnreadableMeanwhileMakesTheSaveFailAndStays) {
    std::vector<SavedPalette> list;
    auto snapshot = store.load().snapshot;
    ASSERT_TRUE(insert(list, snapshot, palette(1)).palettes);
    writeFile(path(), "{broken");
    const auto result = insert(list, snapshot, palette(2));
    EXPECT_FALSE(result.palettes);
    EXPECT_TRUE(result.error.contains("cannot be read")) << result.error.toStdString();
    EXPECT_EQ(readAll(path()), QByteArray("{broken"));
}

TEST_F(Store, WritersThatSaveAlternatelyKeepEveryPalette) {
    std::vector<SavedPalette> a, b;
    auto snapA = store.load().snapshot;
    auto snapB = store.load().snapshot;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(insert(a, snapA, palette(10 + i)).palettes);
        ASSERT_TRUE(insert(b, snapB, palette(20 + i)).palettes);
    }
    EXPECT_EQ(names(*store.load().palettes), (std::vector<std::string>{"P22", "P12", "P21", "P11", "P20", "P10"}));
    EXPECT_EQ(names(b), names(*store.load().palettes));
    // A delete by one writer removes only that palette from what the other wrote.
    const auto removed = store.update(a, snapA, [](auto& l) { std::erase_if(l, [](auto& p) { return p.name == "P21"; }); });
    ASSERT_TRUE(removed.palettes);
    EXPECT_EQ(names(*removed.palettes), (std::vector<std::string>{"P22", "P12", "P11", "P20", "P10"}));
}

TEST_F(Store, ReadOnlyFolderFailsAndChangesNothing) {
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not stop writes";
    ASSERT_TRUE(store.save({palette(1)}).isEmpty());
    const QByteArray before = readAll(path());
    QFile::setPermissions(dir.path() + "/Huewick", QFile::ReadOwner | QFile::ExeOwner);
    const auto result = store.update({palette(1)}, store.load().snapshot, [](auto& l) { l.push_back(palette(2)); });
    QFile::setPermissions(dir.path() + "/Huewick", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.palettes);
    EXPECT_TRUE(result.error.contains("Permission denied")) << result.error.toStdString();
    EXPECT_EQ(readAll(path()), before);
}

TEST(StoreLocation, DefaultFollowsXdgDataHome) {
    QTemporaryDir dir;
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_EQ(PalettePersistence::defaultURL(), dir.path() + "/Huewick/saved-palettes.json");
    qputenv("XDG_DATA_HOME", old);
}

} // namespace
