/*
 * Runs ColorListInstaller inside a temporary home and checks the files it leaves, the outcome it
 * returns and the places it must not touch. Without a destination, an install writes Huewick.gpl
 * in the palettes folder below the data home and also puts copies with the programs whose folders
 * exist; with a destination, it writes just the chosen file. Results are read back through
 * ColorList or compared as raw bytes. The gplPlaces table feeds three of the tests, which plant
 * odd things where a palette may stand and compare an inventory taken before and after. The
 * fixture has to set the XDG variables before an install, as they decide where it writes.
 */
#include "platform/colorlistinstaller.h"

#include "platform/colorlist.h"
#include "platform/huewickerror.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "colorlist_testsupport.h"
#include "englishsystemtexts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace huewick {
namespace {

using test::readBytes;
using test::writeText;

// Colours with the given names, each a different grey so that their order shows in the file.
std::vector<NamedColor> colorsNamed(const std::vector<std::string>& names) {
    std::vector<NamedColor> colors;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Greys are distinct for the first 256 names and then repeat: index 51 gives 0.2, and
        // index 256 gives 0 again. A test that checks order by colour must stay within 256 names.
        const double v = double(i % 256) / 255.0;
        colors.push_back(NamedColor{std::to_string(i), names[i], RGBAColor(v, v, v), std::nullopt});
    }
    return colors;
}

// Numbered names differ from one another, so these lists come back with their keys unchanged: a
// count of 5 with the stem "New" gives "New 0" to "New 4".
std::vector<NamedColor> colorsCounted(int count, const std::string& stem) {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        names.push_back(stem + " " + std::to_string(i));
    return colorsNamed(names);
}

QStringList keysIn(const QString& path) {
    const std::optional<ColorList> list = ColorList::readFile(path);
    // An unreadable file gives a marker key instead of an empty list, so a comparison fails with a
    // telling text and cannot pass by matching an empty expectation. The marker counts as one key
    // when just the size is checked.
    return list ? list->allKeys() : QStringList{QStringLiteral("<unreadable>")};
}

// Call this after the write permission has been taken away. For root, access() still grants W_OK,
// so false means that the case under test cannot be set up and the caller should skip.
bool permissionsStopWrites(const QString& readOnlyPath) {
    return ::access(QFile::encodeName(readOnlyPath).constData(), W_OK) != 0;
}

// Builds on TemporaryHome, so the default install of these tests lands under the temporary "data"
// folder and starts without any palette in it.
class ColorListInstallerTest : public test::TemporaryHome {
  protected:
    QString defaultFile() const { return palettes() + "/Huewick.gpl"; }
};

// The list name is put into the message as given, which the second name proves; with "Huewick"
// alone a fixed text would pass too.
TEST(HuewickErrorTest, Messages) {
    EXPECT_EQ(HuewickError::colorListNotEditable(QStringLiteral("Huewick")).message(),
              QStringLiteral("The existing Huewick color list cannot be edited."));
    EXPECT_EQ(HuewickError::colorListNotEditable(QStringLiteral("Brand Kit")).message(),
              QStringLiteral("The existing Brand Kit color list cannot be edited."));
    EXPECT_EQ(HuewickError::emptyPalette().message(),
              QStringLiteral("The palette has no colors to install."));
}

// Repeats a whole string, which the std::string fill constructor cannot do. It is needed for
// characters of more than one byte in UTF-8, such as the two-byte é below.
std::string repeated(const std::string& unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += unit;
    return out;
}

// A key that is already taken gets a number from 2 upwards until it is free. The comparison is
// case-sensitive and is made on the text as the file will hold it, after flattening and cutting.
TEST_F(ColorListInstallerTest, KeysAreMadeUniqueWithinOneInstall) {
    struct Case {
        std::vector<std::string> names;
        QStringList keys;
    };
    // In the second case the second "Blue" takes "Blue 2", so the colour really named "Blue 2" has
    // to become "Blue 2 2". For the long names, " 2" needs two bytes, which leaves 984 of the 986
    // for the name. An é takes two bytes, so 493 fit without a number and 492 with one; a cut in
    // the middle of a character would break the text.
    const std::vector<Case> cases = {
        {{"Blue", "Blue", "Blue"}, {"Blue", "Blue 2", "Blue 3"}},
        {{"Blue", "Blue", "Blue 2"}, {"Blue", "Blue 2", "Blue 2 2"}},
        {{"", "", ""}, {"Color", "Color 2", "Color 3"}},
        {{"Color", ""}, {"Color", "Color 2"}},
        {{"blue", "Blue", "BLUE"}, {"blue", "Blue", "BLUE"}},
        {{"  ", "  "}, {"  ", "   2"}},
        {{"Red", "Blue", "Red", "Blue", "Red"}, {"Red", "Blue", "Red 2", "Blue 2", "Red 3"}},
        // Names that become one only once the file flattens them to one line...
        {{"Tab\there", "Tab here"}, {"Tab here", "Tab here 2"}},
        {{"a\nb", "a b", "a\u2028b", "a\rb"}, {"a b", "a b 2", "a b 3", "a b 4"}},
        {{"Esc\x1b", "Esc ", std::string("Nul\0", 4), "Nul\x7f", "Csi\u009b", "Csi "},
         {"Esc ", "Esc  2", "Nul ", "Nul  2", "Csi ", "Csi  2"}},
        // ...or cuts them to fit a line (986 bytes of key): the number goes on a shorter cut.
        {{std::string(986, 'x') + "1", std::string(986, 'x') + "2", std::string(986, 'x') + "3"},
         {QString(986, u'x'), QString(984, u'x') + " 2", QString(984, u'x') + " 3"}},
        {{std::string(990, 'y'), std::string(984, 'y') + " 2", std::string(990, 'y')},
         {QString(986, u'y'), QString(984, u'y') + " 2", QString(984, u'y') + " 3"}},
        {{repeated("\u00e9", 500), repeated("\u00e9", 500)},
         {QStringLiteral("\u00e9").repeated(493), QStringLiteral("\u00e9").repeated(492) + " 2"}},
    };
    // The cases share one home, so each install after the first replaces the list of the case
    // before it. Keys left over from that list would show up as extra entries or as unexpected
    // numbers.
    for (const Case& c : cases) {
        const InstallOutcome outcome =
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed(c.names), std::nullopt);
        ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
        EXPECT_EQ(keysIn(*outcome.value), c.keys);
        // Keys are not kept from one install to the next: the same names give the same keys.
        const std::optional<ColorList> list = ColorList::readFile(*outcome.value);
        // Stops the test before the optional is dereferenced in the loop below.
        ASSERT_TRUE(list);
        for (qsizetype i = 0; i < c.keys.size(); ++i) // palette order
            EXPECT_EQ(list->entries()[std::size_t(i)].color.hex(),
                      colorsNamed(c.names)[std::size_t(i)].color.hex());
    }
}

TEST_F(ColorListInstallerTest, DefaultInstallCreatesOurFolderAndReturnsItsFile) {
    // The data folder must be absent at the start, otherwise the test would not show that the
    // install creates the whole path down to palettes.
    ASSERT_FALSE(QFileInfo::exists(path("data")));
    ColorListInstaller installer;
    // Calls through the ColorListInstalling reference with no destination argument, while the
    // other tests use the three-argument form. Both have to lead to the same default file.
    ColorListInstalling& installing = installer;
    const InstallOutcome outcome =
        installing.install(QStringLiteral("Huewick"), colorsNamed({"Violet", "Teal"}));
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.isEmpty());
    EXPECT_EQ(*outcome.value, defaultFile());
    EXPECT_EQ(QFileInfo(*outcome.value).fileName(), QStringLiteral("Huewick.gpl"));
    const QByteArray bytes = readBytes(defaultFile());
    // The exact header matters beyond its looks: the "# Written by Huewick" line is part of what
    // later installs find in a palette that counts as ours.
    EXPECT_TRUE(bytes.startsWith("GIMP Palette\nName: Huewick\nColumns: 8\n# Written by Huewick\n"));
    EXPECT_EQ(keysIn(defaultFile()), (QStringList{"Violet", "Teal"}));
}

TEST_F(ColorListInstallerTest, FiveAfterTwentyLeavesExactlyTheFive) {
    ASSERT_TRUE(
        ColorListInstaller::install(QStringLiteral("Huewick"), colorsCounted(20, "Old"), std::nullopt).value);
    // Confirms that twenty entries were there to begin with; without this the final check could
    // pass although nothing had to be removed.
    ASSERT_EQ(keysIn(defaultFile()).size(), 20);
    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("Huewick"), colorsCounted(5, "New"), std::nullopt);
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    EXPECT_EQ(keysIn(defaultFile()), (QStringList{"New 0", "New 1", "New 2", "New 3", "New 4"}));
    // Four header lines and five colours make nine line ends. Counting raw lines also catches
    // remains of the longer file that a reader might pass over.
    EXPECT_EQ(readBytes(defaultFile()).count('\n'), 4 + 5);
}

TEST_F(ColorListInstallerTest, NamesThatHoldLineBreaksStillGiveOneLinePerColour) {
    const std::vector<NamedColor> colors =
        colorsNamed({"Tab\tbed", "Two\nlines", "CR\r\nLF", std::string(3000, 'x'), "Sep\u2028line", "Plain"});
    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("Huewick"), colors, std::nullopt);
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    const QByteArray bytes = readBytes(*outcome.value);
    // Six colours and four header lines give ten line ends. A tab, line feed, CR LF or U+2028 in a
    // name must not add a line to that.
    EXPECT_EQ(bytes.count('\n'), qsizetype(4 + colors.size()));
    EXPECT_TRUE(bytes.endsWith("\tPlain\n"));
    // The split drops the line feed, so a line may hold 998 bytes. The long name reaches that: 12
    // bytes for the three padded numbers, their spaces and the tab, plus 986 bytes of key.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LT(line.size(), 999);
    EXPECT_EQ(keysIn(*outcome.value).size(), qsizetype(colors.size()));
}

TEST_F(ColorListInstallerTest, NoColoursFailsAndWritesNothing) {
    // With a GIMP folder set up, an install that went ahead would leave a copy there. The check
    // for a missing palettes folder at the end relies on this.
    ASSERT_TRUE(QDir().mkpath(path("config/GIMP/2.10")));
    ASSERT_TRUE(QDir().mkpath(path("dest")));
    // Covers the default place, a folder and a file, as the check for an empty palette has to come
    // before any of them is touched.
    for (const std::optional<QString>& destination :
         {std::optional<QString>(), std::optional<QString>(path("dest/")),
          std::optional<QString>(path("dest/x.gpl"))}) {
        const InstallOutcome outcome =
            ColorListInstaller::install(QStringLiteral("Huewick"), {}, destination);
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.error, QStringLiteral("The palette has no colors to install."));
    }
    EXPECT_FALSE(QFileInfo::exists(path("data")));
    EXPECT_TRUE(QDir(path("dest")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("config/GIMP/2.10/palettes")));
}

// Each round first installs a list, then takes away write access to the file or to its folder, and
// expects the next install to fail with the old bytes intact.
TEST_F(ColorListInstallerTest, AnExistingListThatCannotBeEditedIsLeftAlone) {
    struct Case {
        const char* what;
        bool readOnlyFile;
        bool readOnlyFolder;
    };
    for (const Case& c : {Case{"read-only file", true, false}, Case{"read-only folder", false, true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"Kept"}), std::nullopt)
                .value);
        const QByteArray before = readBytes(defaultFile());
        if (c.readOnlyFile) {
            ASSERT_TRUE(QFile::setPermissions(defaultFile(), QFile::ReadOwner));
        }
        if (c.readOnlyFolder) {
            // Read and execute access stay, so the list can still be found and read; just changes
            // inside the folder are blocked. The file itself remains writable in this case.
            ASSERT_TRUE(QFile::setPermissions(palettes(), QFile::ReadOwner | QFile::ExeOwner));
        }
        // The skip leaves the test at once, before the permissions are put back below; TearDown
        // makes the folder writable again so that it can be removed.
        if (!permissionsStopWrites(c.readOnlyFile ? defaultFile() : palettes())) {
            GTEST_SKIP() << "running as root: file permissions do not stop writes";
        }

        const InstallOutcome outcome =
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), std::nullopt);
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.error, QStringLiteral("The existing Huewick color list cannot be edited."));
        EXPECT_EQ(readBytes(defaultFile()), before);

        // With a destination the existing lists are not consulted.
        ASSERT_TRUE(QDir().mkpath(path("dest")));
        // The default list is still locked here, so success shows that its state has no say when
        // the caller names a destination.
        EXPECT_TRUE(
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), path("dest/"))
                .value);

        // The next round begins with an install to the same file and would fail if the folder or
        // the file were still read-only.
        QFile::setPermissions(palettes(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(defaultFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(ColorListInstallerTest, AListWhoseNameDiffersInCaseIsNotReused) {
    ASSERT_TRUE(QDir().mkpath(palettes()));
    const QString other = palettes() + "/huewick.gpl";
    writeText(other, "GIMP Palette\nName: huewick\n  0   0   0\tTheirs\n");
    // Makes reuse visible: an install that took "huewick" for its own list would meet a read-only
    // file and fail. Success together with a separate Huewick.gpl shows that the names were told
    // apart.
    ASSERT_TRUE(QFile::setPermissions(other, QFile::ReadOwner));
    if (!permissionsStopWrites(other))
        GTEST_SKIP() << "running as root: a read-only list would still be editable, so reuse cannot show";

    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"Ours"}), std::nullopt);
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    EXPECT_EQ(keysIn(defaultFile()), QStringList{"Ours"});
    EXPECT_EQ(keysIn(other), QStringList{"Theirs"});
}

TEST_F(ColorListInstallerTest, DestinationFormsChooseTheFile) {
    ASSERT_TRUE(QDir().mkpath(path("dest")));
    // Inkscape's folder exists, so a default install would put a copy there. This gives the check
    // at the end something to catch.
    ASSERT_TRUE(QDir().mkpath(path("config/inkscape")));
    struct Case {
        QString destination;
        QString written;
    };
    // A trailing slash means a folder, and the file name is made from the list's name plus ".gpl".
    // Without the slash the path is taken exactly as given, and no extension is added or changed.
    const std::vector<Case> cases = {
        {path("dest/"), path("dest/Huewick.gpl")},
        {path("dest/palette.txt"), path("dest/palette.txt")},
        {path("dest/no-extension"), path("dest/no-extension")},
    };
    for (const Case& c : cases) {
        const InstallOutcome outcome = ColorListInstaller::install(
            QStringLiteral("Huewick"), colorsNamed({"Blue", "Blue"}), c.destination);
        ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
        EXPECT_EQ(*outcome.value, c.written);
        EXPECT_EQ(keysIn(c.written), (QStringList{"Blue", "Blue 2"}));
    }
    // One file per case and no other visible file, so a write leaves no visible by-product beside
    // its result.
    EXPECT_EQ(QDir(path("dest")).entryList(QDir::Files).size(), 3);
    // Only a default install touches our folder and the other programs' folders.
    EXPECT_FALSE(QFileInfo::exists(path("data")));
    EXPECT_FALSE(QFileInfo::exists(path("config/inkscape/palettes")));
}

TEST_F(ColorListInstallerTest, WriteFailuresCarryThePathAndTheSystemsReason) {
    // Must live until the end of the test, since the expected errors contain the system's own
    // words in English.
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    writeText(path("plain-file"), "x");
    struct Case {
        std::optional<QString> destination;
        QByteArray dataHome;
        QString error;
    };
    // A missing parent folder and a parent that is a plain file give different system reasons. The
    // last case has no destination and puts the data home below a plain file, so creating the
    // folder fails before a palette is written, and the message names the data home itself.
    const std::vector<Case> cases = {
        {path("missing/"),
         {},
         "Could not write " + path("missing/Huewick.gpl") + ": No such file or directory"},
        {path("missing/file.gpl"),
         {},
         "Could not write " + path("missing/file.gpl") + ": No such file or directory"},
        {path("plain-file/"), {}, "Could not write " + path("plain-file/Huewick.gpl") + ": Not a directory"},
        {std::nullopt, QFile::encodeName(path("plain-file/data")),
         "Could not create folder " + path("plain-file/data") + ": Not a directory"},
    };
    for (const Case& c : cases) {
        if (!c.dataHome.isEmpty())
            qputenv("XDG_DATA_HOME", c.dataHome);
        const InstallOutcome outcome =
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"A"}), c.destination);
        // Puts the data home back before the checks, so that a case with its own value does not
        // carry over into the next one.
        qputenv("XDG_DATA_HOME", QFile::encodeName(path("data")));
        EXPECT_FALSE(outcome.value);
        EXPECT_EQ(outcome.error, c.error);
    }
    // A destination's missing folder is reported and not created, unlike our own folder in a
    // default install.
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(ColorListInstallerTest, ANameThatWouldReachAnotherFolderIsRefused) {
    // The "sub" folder has to exist: if the name "sub/Inner" were simply joined to the path, the
    // write would succeed there, so the refusal cannot come from a missing folder. The explicit
    // length 6 keeps the null character and the text after it in the third name.
    ASSERT_TRUE(QDir().mkpath(path("dest/sub")));
    for (const QString& name :
         {QStringLiteral("../Escaped"), QStringLiteral("sub/Inner"), QString::fromUtf8("Nul\0.x", 6)}) {
        for (const std::optional<QString>& destination :
             {std::optional<QString>(), std::optional<QString>(path("dest/"))}) {
            const InstallOutcome outcome = ColorListInstaller::install(name, colorsNamed({"A"}), destination);
            EXPECT_FALSE(outcome.value) << name.toStdString();
            EXPECT_EQ(outcome.error, "The name \"" + name + "\" cannot be used as a file name.");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path("data")));
    // Neither a palette nor a partial file may appear beside "sub", hidden entries aside.
    EXPECT_EQ(QDir(path("dest")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"sub"});
    EXPECT_TRUE(QDir(path("dest/sub")).isEmpty());

    // Written to a file the user chose, the name is only the list's name.
    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("a/b"), colorsNamed({"A"}), path("dest/f.gpl"));
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    EXPECT_TRUE(readBytes(path("dest/f.gpl")).startsWith("GIMP Palette\nName: a/b\n"));
}

// What may stand where a Huewick.gpl goes, our own folder's or another program's: only a regular
// file there or a link to a palette file we wrote is written (the link's target, the link kept).
struct GplInPlace {
    const char* what;
    // Puts the object at `place` and keeps what it points to in `scratch`, which must already
    // exist. Returns false when the setup failed, so callers assert on it before they install.
    std::function<bool(const QString& place, const QString& scratch)> plant;
    bool ours; // a link to a palette of ours, which is written through
};

// Several entries punish careless reading: opening a FIFO for reading can block until a writer
// comes, /dev/zero has no end, and the sparse file is far too large to load. The dangling link
// would let a write create a new file at its target.
const std::vector<GplInPlace> gplPlaces = {
    {"a FIFO",
     [](const QString& p, const QString&) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
     false},
    {"a link to /dev/zero", [](const QString& p, const QString&) { return QFile::link("/dev/zero", p); },
     false},
    {"a folder", [](const QString& p, const QString&) { return QDir().mkdir(p); }, false},
    {"a dangling link", [](const QString& p, const QString& s) { return QFile::link(s + "/nowhere.gpl", p); },
     false},
    {"a link to the user's own file",
     [](const QString& p, const QString& s) {
         // The file has contents so that the inventory taken afterwards shows a write through the
         // link.
         writeText(s + "/important.txt", "important\n");
         return QFile::link(s + "/important.txt", p);
     },
     false},
    {"a link to a sparse 64 GiB file",
     [](const QString& p, const QString& s) {
         // Resizing sets the length to 64 GiB without writing that much data, so the test costs
         // little disk space where the file system supports sparse files.
         QFile f(s + "/giant.gpl");
         return f.open(QIODevice::WriteOnly) && f.resize(qint64(64) << 30) &&
                QFile::link(s + "/giant.gpl", p);
     },
     false},
    {"a link to a palette of ours kept elsewhere",
     [](const QString& p, const QString& s) {
         // Carries the same four header lines that an install writes, which makes this the one
         // entry that counts as ours.
         writeText(s + "/dotfiles.gpl",
                   "GIMP Palette\nName: Huewick\nColumns: 8\n# Written by Huewick\n  1   2   3\tOld\n");
         return QFile::link(s + "/dotfiles.gpl", p);
     },
     true},
};

// Every file under the folder with its kind and (for regular files and links) what it holds.
QStringList inventory(const QString& folder) {
    QStringList out;
    // System is needed to list FIFOs and dangling links, and Hidden to show dot files left behind.
    // Links are listed but not descended into, as FollowSymlinks is not set.
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo info(p);
        // Asks about the link first, because isDir() follows links and would hide that the entry
        // is one.
        QString entry = p + (info.isSymLink() ? " -> " + info.symLinkTarget() : info.isDir() ? "/" : "");
        // A FIFO is not a regular file and so is not opened, which could hang the test. The size
        // limit keeps the 64 GiB file from being read; such a file is recorded by its path alone.
        if (!info.isSymLink() && info.isFile() && info.size() < 4096)
            entry += " = " + QString::fromUtf8(readBytes(p));
        out << entry;
    }
    // The iterator promises no order, so the list is sorted to make two inventories comparable.
    out.sort();
    return out;
}

TEST_F(ColorListInstallerTest, OurHuewickGplIsWrittenOnlyWhenItIsAFileOrALinkToOurs) {
    for (const GplInPlace& c : gplPlaces) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        // Clears what the previous entry left in the default place; planting the next one there
        // would fail otherwise.
        QDir(path("data")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(palettes()));
        ASSERT_TRUE(c.plant(defaultFile(), scratch.path()));
        const QStringList before = inventory(scratch.path());

        // The second install meets the state the first one left. A link to our palette must still
        // be a link and its target still count as ours, and a refusal must not have altered what
        // stands there.
        for (const char* round : {"first", "second"}) {
            SCOPED_TRACE(round);
            const InstallOutcome outcome =
                ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), std::nullopt);
            if (c.ours) {
                ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
                // The outcome names the place of the link and not the target that received the
                // colours.
                EXPECT_EQ(*outcome.value, defaultFile());
                EXPECT_TRUE(QFileInfo(defaultFile()).isSymLink());
                EXPECT_EQ(keysIn(scratch.path() + "/dotfiles.gpl"), QStringList{"New"});
            } else {
                EXPECT_FALSE(outcome.value);
                EXPECT_EQ(outcome.error, defaultFile() + " is not a palette file that Huewick wrote");
                EXPECT_EQ(inventory(scratch.path()), before);
            }
        }
    }
}

TEST_F(ColorListInstallerTest, AnotherProgramsHuewickGplIsLeftAloneUnlessItLeadsToOurs) {
    ASSERT_TRUE(QDir().mkpath(path("config/inkscape/palettes")));
    const QString theirs = path("config/inkscape/palettes/Huewick.gpl");
    for (const GplInPlace& c : gplPlaces) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        QFile::remove(theirs);
        // QFile::remove takes away files, links and FIFOs but not a folder, so the planted folder
        // needs this second step.
        QDir(theirs).removeRecursively();
        ASSERT_TRUE(c.plant(theirs, scratch.path()));
        const QStringList before = inventory(scratch.path());
        // Records the place itself as well as the targets in scratch, so that replacing a link or
        // a FIFO with a regular file shows even when its target is untouched.
        const QStringList placeBefore = inventory(path("config"));

        const InstallOutcome outcome =
            ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), std::nullopt);
        ASSERT_TRUE(outcome.value) << outcome.error.toStdString(); // copies never decide success
        if (c.ours) {
            EXPECT_TRUE(QFileInfo(theirs).isSymLink());
            // The copy goes through the link, so the target ends up with the same bytes as our own
            // file.
            EXPECT_EQ(readBytes(scratch.path() + "/dotfiles.gpl"), readBytes(defaultFile()));
        } else {
            EXPECT_EQ(inventory(scratch.path()), before);
            EXPECT_EQ(inventory(path("config")), placeBefore);
        }
    }
}

TEST_F(ColorListInstallerTest, OddFilesBesideOurListAreNotReadBeyondABound) {
    // The lists in our folder are read to find an existing one of the name: none of these may
    // stop the install.
    ASSERT_TRUE(QDir().mkpath(palettes()));
    QTemporaryDir scratch;
    // The objects stand beside Huewick.gpl under names from "Other 0.gpl" to "Other 6.gpl",
    // together in one scratch folder, which works because their target files have different names.
    for (std::size_t i = 0; i < gplPlaces.size(); ++i)
        ASSERT_TRUE(gplPlaces[i].plant(palettes() + "/Other " + QString::number(i) + ".gpl", scratch.path()));
    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), std::nullopt);
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    // "Other 6.gpl" leads to a list that calls itself Huewick, yet the new colours have to arrive
    // in Huewick.gpl.
    EXPECT_EQ(keysIn(defaultFile()), QStringList{"New"});
}

// Each program's own folder (which we never create) and where its copy goes.
struct Program {
    const char* root; // "config" or "data"
    // The folder whose existence shows that the program is set up. An install must not create it.
    const char* own;
    // Equal to `own` for LibreOffice, whose copy goes straight into its config folder; elsewhere
    // it is a subfolder that the install creates when it is missing.
    const char* palettes;
};
// The order matters to the test below, which sets up the even positions first: GIMP 2.10,
// Inkscape, Scribus and Aseprite. The odd ones, GIMP 3.0, Krita and LibreOffice, follow in its
// second round.
const std::vector<Program> programs = {
    {"config", "GIMP/2.10", "GIMP/2.10/palettes"},
    {"config", "GIMP/3.0", "GIMP/3.0/palettes"},
    {"config", "inkscape", "inkscape/palettes"},
    {"data", "krita", "krita/palettes"},
    {"data", "scribus", "scribus/swatches"},
    {"config", "libreoffice/4/user/config", "libreoffice/4/user/config"},
    {"config", "aseprite", "aseprite/palettes"},
};

TEST_F(ColorListInstallerTest, CopiesGoOnlyToProgramsThatAreSetUp) {
    // First only every other program is set up; LibreOffice has its profile but no config folder.
    for (std::size_t i = 0; i < programs.size(); i += 2)
        ASSERT_TRUE(QDir().mkpath(path(programs[i].root) + '/' + programs[i].own));
    // An existing parent is not enough: without its config folder LibreOffice must get no copy and
    // no new folder in the first round.
    ASSERT_TRUE(QDir().mkpath(path("config/libreoffice/4/user")));

    // The second round uses another colour name, so matching bytes show that copies from the first
    // round were replaced as well as new ones added.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "every other program" : "every program");
        const InstallOutcome outcome = ColorListInstaller::install(
            QStringLiteral("Huewick"), colorsNamed({round == 0 ? "First" : "Second"}), std::nullopt);
        ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
        const QByteArray bytes = readBytes(defaultFile());
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const Program& p = programs[i];
            const QString own = path(p.root) + '/' + p.own;
            const QString copy = path(p.root) + '/' + p.palettes + "/Huewick.gpl";
            SCOPED_TRACE(p.palettes);
            if (round == 0 && i % 2 == 1) {
                // Checks the program's folder as well as the copy, since creating the folder would
                // make the program look set up at the next install.
                EXPECT_FALSE(QFileInfo::exists(own));
                EXPECT_FALSE(QFileInfo::exists(copy));
            } else {
                EXPECT_EQ(readBytes(copy), bytes);
                EXPECT_FALSE(QFileInfo(copy).isSymLink());
            }
        }
        if (round == 0) {
            // Sets up the remaining programs once the first round's checks are done, so the second
            // round expects a copy in each place of the table.
            for (std::size_t i = 1; i < programs.size(); i += 2)
                ASSERT_TRUE(QDir().mkpath(path(programs[i].root) + '/' + programs[i].own));
        }
    }
    // A copy, not a link: it does not follow later changes of our file.
    writeText(defaultFile(), "changed");
    EXPECT_NE(readBytes(path("config/inkscape/palettes/Huewick.gpl")), "changed");
}

TEST_F(ColorListInstallerTest, CopiesReplaceOnlyOurOwnFilesAndNeverDecideSuccess) {
    ASSERT_TRUE(QDir().mkpath(path("config/GIMP/2.10/palettes")));
    ASSERT_TRUE(QDir().mkpath(path("config/GIMP/3.0/palettes")));
    ASSERT_TRUE(QDir().mkpath(path("config/inkscape/palettes")));
    ASSERT_TRUE(QDir().mkpath(path("config/aseprite/palettes")));
    ASSERT_TRUE(QDir().mkpath(path("data/krita")));
    ASSERT_TRUE(QDir().mkpath(path("data/scribus/swatches/Huewick.gpl")));

    // The last header line starts like ours but goes on with "'s fan". A test for the beginning of
    // the text would take this file for ours, so the whole line has to match.
    const QByteArray theirs =
        "GIMP Palette\nName: Huewick\n# Written by Huewick's fan\n  0   0   0\tTheirs\n";
    writeText(path("config/GIMP/2.10/palettes/Huewick.gpl"), theirs);
    writeText(path("their-target.gpl"), theirs);
    ASSERT_TRUE(QFile::link(path("their-target.gpl"), path("config/GIMP/3.0/palettes/Huewick.gpl")));
    // A copy written through this link would create nowhere.gpl, which is checked for below.
    ASSERT_TRUE(QFile::link(path("nowhere.gpl"), path("config/aseprite/palettes/Huewick.gpl")));
    // The same header with CR LF line ends still counts as ours, so this file must be replaced by
    // the new palette.
    const QByteArray ourEarlier =
        "GIMP Palette\r\nName: Huewick\r\nColumns: 8\r\n# Written by Huewick\r\n  1   2   3\tOld\r\n";
    writeText(path("config/inkscape/palettes/Huewick.gpl"), ourEarlier);
    // A plain file stands where Krita's palettes folder would go, so that folder cannot be created
    // and the copy has to be given up without failing the install.
    writeText(path("data/krita/palettes"), "a file where the folder would go");

    const InstallOutcome outcome =
        ColorListInstaller::install(QStringLiteral("Huewick"), colorsNamed({"New"}), std::nullopt);
    ASSERT_TRUE(outcome.value) << outcome.error.toStdString();
    EXPECT_EQ(readBytes(path("config/GIMP/2.10/palettes/Huewick.gpl")), theirs);
    EXPECT_EQ(readBytes(path("their-target.gpl")), theirs);
    EXPECT_TRUE(QFileInfo(path("config/GIMP/3.0/palettes/Huewick.gpl")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere.gpl")));
    // Byte equality shows that the old CR LF text is gone completely and not mixed with the new
    // lines.
    EXPECT_EQ(readBytes(path("config/inkscape/palettes/Huewick.gpl")), readBytes(defaultFile()));
    EXPECT_EQ(readBytes(path("data/krita/palettes")), "a file where the folder would go");
    EXPECT_TRUE(QFileInfo(path("data/scribus/swatches/Huewick.gpl")).isDir());
}

} // namespace
} // namespace huewick
