/*
 * Drives ColorList through its whole path: colours are added under keys, turned into GPL text by
 * toGpl(), written to disk and read back by availableColorLists(). Text cleaning is checked on the
 * produced bytes, where a stray line break would split an entry in two. The file tests work in
 * palettes(), which the list expects to exist already, so they create it before writing there.
 * Tests that depend on file permissions first probe whether those bind the current user and skip
 * if not.
 */
#include "platform/colorlist.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include "colorlist_testsupport.h"
#include "englishsystemtexts.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace huewick {
namespace {

using test::readBytes;
using test::writeText;

// Assigning to a QString is what runs the decoding, since the decoder's call operator only returns
// a lazy result. Without text, hasError() would be asked before any byte was looked at.
bool validUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

class ColorListTest : public test::TemporaryHome {};

TEST_F(ColorListTest, WritesTheExactFileBytes) {
    ColorList list(QStringLiteral("Huewick"));
    list.setColor(RGBAColor(1, 0, 0), QStringLiteral("Red"));
    list.setColor(RGBAColor(0.5, 0, 1), QStringLiteral("Half"));                   // 127.5 rounds up
    list.setColor(RGBAColor(0.02, 0.04, 0.06, 0.3), QStringLiteral("Violet — 2")); // alpha dropped
    list.setColor(RGBAColor::fromStoredChannels(-0.2, 1.5, 0.5, 1), QStringLiteral("Stored"));
    list.setColor(RGBAColor(10 / 255.0, 20 / 255.0, 30 / 255.0), QStringLiteral("Tab\there"));

    const QString out = path("out.gpl");
    const ColorList::WriteResult result = list.write(out);
    ASSERT_TRUE(result.value) << result.error.toStdString();
    const QByteArray expected = readBytes(QStringLiteral(HUEWICK_COLORLIST_DATA "/expected-huewick.gpl"));
    // Stops if the reference file gave no bytes, so that the comparison below cannot succeed on
    // two empty results.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(readBytes(out), expected);
}

TEST_F(ColorListTest, DefaultFileIsTheNameInOurFolderUnderXdgDataHome) {
    ColorList list(QStringLiteral("Huewick"));
    list.setColor(RGBAColor(0, 0, 1), QStringLiteral("Blue"));
    EXPECT_EQ(ColorList::folderPath(), palettes() + u'/');
    EXPECT_EQ(list.defaultFilePath(), palettes() + QStringLiteral("/Huewick.gpl"));

    // The list itself creates no folder.
    EXPECT_FALSE(list.write().value);
    // The failed write must not leave a folder behind; once the test makes the folder itself, the
    // same call succeeds.
    EXPECT_FALSE(QFileInfo::exists(palettes()));

    ASSERT_TRUE(QDir().mkpath(palettes()));
    ASSERT_TRUE(list.write().value);
    EXPECT_EQ(readBytes(list.defaultFilePath()), list.toGpl());
}

TEST_F(ColorListTest, SetColorReplacesInPlaceAndRemoveDropsTheKey) {
    ColorList list(QStringLiteral("L"));
    list.setColor(RGBAColor(1, 0, 0), QStringLiteral("a"));
    list.setColor(RGBAColor(0, 1, 0), QStringLiteral("b"));
    list.setColor(RGBAColor(0, 0, 1), QStringLiteral("c"));
    list.setColor(RGBAColor(1, 1, 1), QStringLiteral("a"));
    // Setting "a" again changes its colour but not its place, so it stays ahead of "b" and "c".
    // Removing a key that is not there, as below, does nothing.
    EXPECT_EQ(list.allKeys(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(list.color(QStringLiteral("a")), RGBAColor(1, 1, 1));

    list.removeColor(QStringLiteral("b"));
    list.removeColor(QStringLiteral("missing"));
    EXPECT_EQ(list.allKeys(), (QStringList{"a", "c"}));
    EXPECT_FALSE(list.color(QStringLiteral("b")).has_value());
}

// Each character is replaced by one space of its own and runs are not merged, which is why CR LF
// gives two spaces.
TEST_F(ColorListTest, ControlsAndLineBreaksInKeysAndNameBecomeSpaces) {
    struct Case {
        QString key;
        QString written;
    };
    // The literal with \x1c is split because a hex escape takes in all hex digits after it, and b,
    // c and d are such digits. The NUL case passes its length, as the text would otherwise end at
    // the NUL.
    const std::vector<Case> cases = {
        {QStringLiteral("a\tb"), QStringLiteral("a b")},
        {QStringLiteral("a\nb"), QStringLiteral("a b")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a  b")},
        {QStringLiteral("a\rb"), QStringLiteral("a b")},
        {QStringLiteral("a\vb\fc"), QStringLiteral("a b c")},
        {QStringLiteral("a\x1c"
                        "b\x1d"
                        "c\x1e"
                        "d"),
         QStringLiteral("a b c d")},
        {QStringLiteral("a\u0085b"), QStringLiteral("a b")},
        {QStringLiteral("a\u2028b\u2029c"), QStringLiteral("a b c")},
        {QStringLiteral("\n"), QStringLiteral(" ")},
        // Every other control character, which a terminal showing the file would obey.
        {QString::fromUtf8("a\0b", 3), QStringLiteral("a b")},
        {QStringLiteral("a\x1b[31mb\x07"), QStringLiteral("a [31mb ")},
        {QStringLiteral("a\x7f\u0080\u009b\u009fb"), QStringLiteral("a    b")},
        {QStringLiteral("\u00a0\u00e9"), QStringLiteral("\u00a0\u00e9")}, // past the C1 block: kept
    };
    ColorList list(QStringLiteral("Hue\nwick\u2028\x1b"));
    // Several keys differ only in their control character and come out as the same "a b".
    // setColor() still holds them as separate entries, so the cleaning happens when the text is
    // made, and the file gets one line for each case.
    for (const Case& c : cases)
        list.setColor(RGBAColor(0.5, 0.5, 0.5), c.key);

    const QByteArray bytes = list.toGpl();
    ASSERT_TRUE(bytes.endsWith('\n'));
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    ASSERT_EQ(lines.size(), qsizetype(4 + cases.size()));
    EXPECT_EQ(lines[1], "Name: Hue wick  ");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(lines[qsizetype(4 + i)]),
                  QStringLiteral("128 128 128\t") + cases[i].written)
            << "case " << i;
    const QString text = QString::fromUtf8(bytes);
    for (QChar c : {u'\r', u'\v', u'\f', u'\0', u'\x1b', u'\x7f', u'\u0085', u'\u009b', u'\u2028', u'\u2029'})
        EXPECT_FALSE(text.contains(c)) << "U+" << std::hex << int(c.unicode());
}

// The file keeps no bidirectional control: they are removed from the name and from each key
// before the keys are made unique, so "A<RLO>B" and "AB" are written "AB" and "AB 2".
TEST_F(ColorListTest, BidiControlsAreRemovedBeforeKeysAreMadeUnique) {
    ColorList list(QStringLiteral("Hue\u202Ewick\u2066"));
    const QString names[] = {QStringLiteral("A\u202EB"),
                             QStringLiteral("AB"),
                             QStringLiteral("\u200FA\u061CB\u200E"),
                             QStringLiteral("\u2066\u2067\u2068\u2069"),
                             QStringLiteral("\u202A\u202B\u202C\u202D"),
                             QStringLiteral("A\u200DB\u200C")}; // the joiners are no bidi controls
    // appendColor() makes a taken key unique by adding a number, where setColor() would replace
    // the entry. A name made up of bidi controls alone is empty once cleaned and becomes "Color",
    // the next one "Color 2".
    for (const QString& name : names)
        list.appendColor(RGBAColor(0.5, 0.5, 0.5), name);
    // The joiners survive, so the last key differs from "AB" and needs no number.
    EXPECT_EQ(list.allKeys(), (QStringList{"AB", "AB 2", "AB 3", "Color", "Color 2", "A\u200DB\u200C"}));
    const QString text = QString::fromUtf8(list.toGpl());
    EXPECT_TRUE(text.contains(QStringLiteral("Name: Huewick\n")));
    for (char16_t c :
         {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069})
        EXPECT_FALSE(text.contains(QChar(c))) << "U+" << std::hex << int(c);
}

// The limit covers the whole line with its head and LF. "Name: " takes 6 bytes and the LF 1, which
// leaves at most 992 for the name; a key follows 12 bytes of colour and tab and has at most 986.
// With "€" at 3 bytes, 330 of them make 990 bytes and a line of 997; one more would reach 1000.
TEST_F(ColorListTest, LongKeysAndNamesAreCutAtACharacterBoundaryUnder1000Bytes) {
    struct Case {
        QString unit; // one character
        int count;
        QString prefix;
    };
    // The prefixes shift where the characters start, so the limit falls at different places inside
    // a multi-byte character: after "ab", 330 "€" fill the 992 bytes of a name exactly, while
    // without a prefix 2 bytes stay unused.
    const std::vector<Case> cases = {
        {QStringLiteral("a"), 2000, QString()},
        {QStringLiteral("é"), 1000, QString()},
        {QStringLiteral("€"), 700, QString()},
        {QStringLiteral("€"), 700, QStringLiteral("a")},
        {QStringLiteral("€"), 700, QStringLiteral("ab")},
        {QStringLiteral("😀"), 400, QString()},
        {QStringLiteral("😀"), 400, QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        const QString longText = c.prefix + c.unit.repeated(c.count);
        ColorList list(longText);
        list.setColor(RGBAColor(1, 1, 1), longText);
        list.setColor(RGBAColor(0, 0, 0), QStringLiteral("short"));
        const QByteArray bytes = list.toGpl();
        const QList<QByteArray> lines = bytes.chopped(1).split('\n');
        ASSERT_EQ(lines.size(), 6) << longText.size();

        const qsizetype unitBytes = c.unit.toUtf8().size();
        for (qsizetype i : {1, 4}) {
            const QByteArray& line = lines[i];
            const QByteArray head = i == 1 ? QByteArray("Name: ") : QByteArray("255 255 255\t");
            ASSERT_TRUE(line.startsWith(head));
            const QByteArray text = line.mid(head.size());
            SCOPED_TRACE(std::string("line ") + std::to_string(i) + " of " + longText.left(4).toStdString());
            EXPECT_LT(line.size() + 1, 1000);             // with its LF
            EXPECT_GE(line.size() + 1 + unitBytes, 1000); // cut no more than one character short
            EXPECT_TRUE(validUtf8(text));
            // A character cut in half would decode to U+FFFD, which the long text does not
            // contain, so this also catches a wrong cut.
            EXPECT_TRUE(longText.startsWith(QString::fromUtf8(text)));
        }
        // Shortening one key leaves the next entry alone. Channels are padded to three places.
        EXPECT_EQ(lines[5], "  0   0   0\tshort");
    }
}

TEST_F(ColorListTest, AvailableListsAreTheGplFilesOfOurFolderReadBack) {
    ASSERT_TRUE(QDir().mkpath(palettes()));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(HUEWICK_COLORLIST_DATA "/foreign.gpl"), palettes() + "/foreign.gpl"));
    // Of the files planted here, only those with the exact suffix .gpl count: the .txt file, the
    // upper-case .GPL and the folder named like a palette must not show up among the three lists.
    writeText(palettes() + "/Unnamed.gpl", "GIMP Palette\nColumns: 2\n  1   2   3\tOne\n");
    writeText(palettes() + "/notes.txt", "GIMP Palette\nName: Notes\n");
    writeText(palettes() + "/Upper.GPL", "GIMP Palette\nName: Upper\n");
    ASSERT_TRUE(QDir().mkpath(palettes() + "/folder.gpl"));

    ColorList own(QStringLiteral("Huewick"));
    own.setColor(RGBAColor(0.2, 0.4, 0.6), QStringLiteral(" Leading and trailing "));
    own.setColor(RGBAColor(1, 0.5, 0), QStringLiteral("Orange — 2"));
    ASSERT_TRUE(own.write().value);

    const std::vector<ColorList> lists = ColorList::availableColorLists();
    ASSERT_EQ(lists.size(), 3u);

    // The order fits a case-sensitive sort by file name, in which foreign.gpl comes after
    // Unnamed.gpl. Sorting by display name would put "Sunset Tones" second.
    EXPECT_EQ(lists[0].name(), QStringLiteral("Huewick"));
    EXPECT_EQ(lists[0].allKeys(), own.allKeys());
    // Colours are compared as hex because the file holds whole steps from 0 to 255: 0.5 is written
    // as 128 and comes back as 128/255, which is no longer exactly 0.5.
    for (const ColorList::Entry& e : own.entries())
        EXPECT_EQ(lists[0].color(e.key)->hex(), e.color.hex());
    EXPECT_EQ(lists[0].toGpl(), own.toGpl());

    // Without a Name: line the list is called after its file, less the suffix.
    EXPECT_EQ(lists[1].name(), QStringLiteral("Unnamed")); // no Name: line
    EXPECT_EQ(lists[1].allKeys(), QStringList{"One"});

    EXPECT_EQ(lists[2].name(), QStringLiteral("Sunset Tones")); // CRLF, blanks around the name
    // Blanks around the list's name are dropped, but a key keeps its leading blank, and an entry
    // with an empty key is kept too.
    EXPECT_EQ(lists[2].allKeys(), (QStringList{"Orange", " Leading blank", "Clamped", ""}));
    EXPECT_EQ(lists[2].color(QStringLiteral("Orange"))->hex(), "#FF8000");
    EXPECT_EQ(lists[2].color(QStringLiteral("Clamped"))->hex(), "#FF0000");
    EXPECT_EQ(lists[2].sourcePath(), palettes() + "/foreign.gpl");
    for (const ColorList& l : lists)
        EXPECT_TRUE(l.isEditable()) << l.name().toStdString();
}

TEST_F(ColorListTest, NotEditableWhenTheFileOrItsFolderCannotBeWritten) {
    ASSERT_TRUE(QDir().mkpath(palettes()));
    const QString file = palettes() + "/Huewick.gpl";
    writeText(file, "GIMP Palette\nName: Huewick\n");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    // Root passes this check even on a read-only file, and then the cases below could not show a
    // difference.
    const bool permissionsBind = ::access(QFile::encodeName(file).constData(), W_OK) != 0;
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    if (!permissionsBind)
        GTEST_SKIP() << "running as root: file permissions do not stop writes";

    struct Case {
        const char* what;
        QFile::Permissions file;
        QFile::Permissions folder;
        bool editable;
    };
    const auto rw = QFile::ReadOwner | QFile::WriteOwner;
    const auto rwx = rw | QFile::ExeOwner;
    // The read-only folder keeps its execute bit, so the palette in it can still be found and
    // read; just the writing is barred. A writable file in such a folder still counts as not
    // editable.
    const std::vector<Case> cases = {
        {"both writable", rw, rwx, true},
        {"read-only file", QFile::ReadOwner, rwx, false},
        {"read-only folder", rw, QFile::ReadOwner | QFile::ExeOwner, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(file, c.file));
        ASSERT_TRUE(QFile::setPermissions(palettes(), c.folder));
        const std::vector<ColorList> lists = ColorList::availableColorLists();
        // Permissions are put back before the assertions, since a failed ASSERT returns at once
        // and would leave a folder whose content cannot be removed.
        QFile::setPermissions(palettes(), rwx);
        QFile::setPermissions(file, rw);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].isEditable(), c.editable);
    }
}

TEST_F(ColorListTest, AFailedWriteNamesThePathAndTheSystemsReason) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    // An ordinary file standing where a folder is needed makes the system answer "Not a directory"
    // rather than "No such file or directory".
    writeText(path("plain-file"), "x");
    struct Case {
        QString target;
        QString reason;
    };
    const std::vector<Case> cases = {
        {path("missing/Huewick.gpl"), QStringLiteral("No such file or directory")},
        {path("plain-file/Huewick.gpl"), QStringLiteral("Not a directory")},
    };
    ColorList list(QStringLiteral("Huewick"));
    list.setColor(RGBAColor(0, 0, 0), QStringLiteral("Black"));
    for (const Case& c : cases) {
        const ColorList::WriteResult result = list.write(c.target);
        EXPECT_FALSE(result.value);
        EXPECT_EQ(result.error,
                  QStringLiteral("Could not write ") + c.target + QStringLiteral(": ") + c.reason);
    }
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

TEST_F(ColorListTest, AReadOnlyFileIsRefusedWithPermissionDenied) {
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    const QString file = path("ro.gpl");
    writeText(file, "old");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    // The folder stays writable, so the refusal expected below has to come from the file's own
    // permissions, even though a new file could be put in its place.
    if (::access(QFile::encodeName(file).constData(), W_OK) == 0)
        GTEST_SKIP() << "running as root: a read-only file can still be written";
    ColorList list(QStringLiteral("Huewick"));
    list.setColor(RGBAColor(0, 0, 0), QStringLiteral("Black"));
    EXPECT_EQ(list.write(file).error,
              QStringLiteral("Could not write ") + file + QStringLiteral(": Permission denied"));
    // The refused write leaves the old content whole: the file is neither emptied nor replaced.
    EXPECT_EQ(readBytes(file), "old");
}

} // namespace
} // namespace huewick
