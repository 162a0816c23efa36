/*
 * Checks saved settings and the login entry against real files, comparing what the classes report
 * with the bytes on disk. The two helpers plant and read files behind the classes' backs, so a
 * test can play the part of a hand edit or another program. One store or entry object serves a
 * whole test, so its answers have to follow the disk as the files change. The blocks of the longer
 * tests build on each other: each starts from the files the one before it left.
 */
#include "persistence/autostartentry.h"
#include "persistence/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using huewick::AutostartEntry;
using huewick::SettingsStore;

namespace {

// The marker sets a file that cannot be opened apart from one that is there but empty; both would
// otherwise compare equal to an empty QByteArray.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here leaves only this helper, so the calling test runs on. The bytes reach the
// disk when f is destroyed on return, so callers can load straight away.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// What a settings file holds, and what stands in for what it cannot say.
TEST(SettingsStore, ReadsWhatItCanAndTheDefaultsForTheRest) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Huewick/settings.json";
    const SettingsStore store(path);
    // Nothing has been written yet: a missing file gives the defaults and counts as no problem,
    // unlike a file that cannot be understood.
    EXPECT_EQ(store.load().settings, SettingsStore::Settings{});
    EXPECT_TRUE(store.load().problem.isEmpty());

    // A problem is reported when the file as a whole is no JSON object: an array, a cut-off object
    // or invalid UTF-8. Inside a proper object, an unknown value or key falls back quietly, so the
    // number 7 as shortcut gives an empty one.
    const struct {
        QByteArray file;
        QString shortcut;
        QString format;
        bool problem;
    } cases[] = {
        {R"({"copyFormat": "oklch", "shortcut": "Ctrl+Alt+C"})", "Ctrl+Alt+C", "oklch", false},
        {R"({"copyFormat": "cmyk", "shortcut": 7})", "", "hex", false}, // unknown values: defaults
        {R"({"future": true})", "", "hex", false},
        {"[1, 2]", "", "hex", true},
        {"{\"copyFormat\": ", "", "hex", true},
        {"\xff\xfe", "", "hex", true},
    };
    for (const auto& c : cases) {
        writeFile(path, c.file);
        const auto loaded = store.load();
        EXPECT_EQ(loaded.settings.shortcut, c.shortcut) << c.file.toStdString();
        EXPECT_EQ(loaded.settings.copyFormat, c.format) << c.file.toStdString();
        EXPECT_EQ(!loaded.problem.isEmpty(), c.problem) << c.file.toStdString();
    }
}

// A save writes what it is given; an unreadable file is kept aside first, a link is not
// written through.
TEST(SettingsStore, SaveKeepsAnUnreadableFileAsideAndNeverWritesThroughALink) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Huewick/settings.json";
    const SettingsStore store(path);
    writeFile(path, "not json");
    ASSERT_TRUE(store.save({QStringLiteral("Ctrl+Alt+C"), QStringLiteral("rgb")}));
    EXPECT_EQ(store.load().settings.copyFormat, QStringLiteral("rgb"));
    // Only the start of the kept file's name is fixed here; the store picks the rest, so the test
    // finds it by pattern.
    const QStringList aside = QDir(dir.path() + "/Huewick").entryList({"settings.json.unreadable-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readAll(dir.path() + "/Huewick/" + aside[0]), "not json");

    // The target holds valid settings on purpose: a load that followed the link would report no
    // problem, so a problem proves it was not followed.
    const QString target = dir.path() + "/elsewhere.json";
    writeFile(target, R"({"copyFormat": "hsl"})");
    // symlink() fails if the name is taken, so the file saved above has to go first.
    QFile::remove(path);
    ASSERT_EQ(::symlink(target.toUtf8().constData(), path.toUtf8().constData()), 0);
    EXPECT_FALSE(store.load().problem.isEmpty()) << "a link is not read";
    ASSERT_TRUE(store.save({QString(), QStringLiteral("oklch")}));
    EXPECT_EQ(readAll(target), R"({"copyFormat": "hsl"})");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
}

TEST(AutostartEntry, TheBuiltInEntryIsThePackagedOne) {
    EXPECT_EQ(AutostartEntry::packagedEntry(), readAll(HUEWICK_SOURCE_DIR "/data/huewick-autostart.desktop"));
    const QByteArray enabled = AutostartEntry::enabledEntry();
    EXPECT_FALSE(enabled.contains("Hidden="));
    EXPECT_FALSE(enabled.contains("X-GNOME-Autostart-enabled"));
    EXPECT_TRUE(enabled.contains("Exec=huewick --autostart\n"));
}

// On and off; the README's old copy counts as on and gets no second one; a copy changed by hand
// is shown and left alone unless the caller says otherwise.
TEST(AutostartEntry, OnOffTheOldCopyAndAHandChangedOne) {
    QTemporaryDir dir;
    const AutostartEntry entry(dir.path() + "/autostart");
    const QString ours = dir.path() + "/autostart/io.github.huewick.Huewick.desktop";
    const QString legacy = dir.path() + "/autostart/huewick.desktop";
    EXPECT_EQ(entry.status().state, AutostartEntry::State::off);

    ASSERT_TRUE(entry.enable());
    EXPECT_EQ(entry.status().state, AutostartEntry::State::on);
    EXPECT_EQ(readAll(ours), AutostartEntry::enabledEntry());
    ASSERT_TRUE(entry.disable());
    EXPECT_FALSE(QFile::exists(ours));

    // Dropping the Hidden line from the packaged entry gives the old copy that still counts as
    // unchanged; the test tells the two places apart by file name alone.
    QByteArray oldCopy = AutostartEntry::packagedEntry();
    oldCopy.replace("Hidden=true\n", "");
    writeFile(legacy, oldCopy);
    EXPECT_EQ(entry.status().state, AutostartEntry::State::on);
    ASSERT_TRUE(entry.enable());
    EXPECT_FALSE(QFile::exists(ours)) << "no second entry";
    ASSERT_TRUE(entry.disable());
    EXPECT_FALSE(QFile::exists(legacy));

    const QByteArray mine =
        AutostartEntry::enabledEntry().replace("Exec=huewick --autostart", "Exec=nice huewick --autostart") +
        "X-KDE-autostart-phase=2\n";
    writeFile(ours, mine);
    const auto status = entry.status();
    EXPECT_EQ(status.state, AutostartEntry::State::changedByHand);
    EXPECT_EQ(status.text, mine);
    EXPECT_TRUE(status.enabled);
    // Without the flag both calls refuse, and the comparison after them shows that the refusal
    // left every byte in place.
    EXPECT_FALSE(entry.enable());
    EXPECT_FALSE(entry.disable());
    EXPECT_EQ(readAll(ours), mine);
    ASSERT_TRUE(entry.enable(/*replaceChanged=*/true));
    EXPECT_EQ(readAll(ours), AutostartEntry::enabledEntry());

    // The hand-changed entry is now switched off by its own Hidden key, so enabled is read from
    // the file's content and is not implied by the file being there.
    writeFile(ours, mine + "Hidden=true\n");
    EXPECT_FALSE(entry.status().enabled);
    ASSERT_TRUE(entry.disable(/*removeChanged=*/true));
    EXPECT_EQ(entry.status().state, AutostartEntry::State::off);
}
