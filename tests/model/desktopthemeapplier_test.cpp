#include "model/desktopthemeapplier.h"

#include "palette/desktopthemeformats.h"
#include "palette/palettegenerator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using huewick::DesktopThemeApplier;
using huewick::RGBAColor;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

// A scratch home with stand-ins for Plasma's tool and gsettings on PATH: each records its
// arguments, one line per call, in <home>/calls.
class DesktopThemeApplierTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        m_oldPath = qgetenv("PATH");
        qputenv("PATH", (m_home.path() + "/bin:/usr/bin:/bin").toUtf8());
        m_folders = {m_home.path() + "/config", m_home.path() + "/data", m_home.path() + "/state"};
        QDir().mkpath(m_folders.config);
    }
    void TearDown() override { qputenv("PATH", m_oldPath); }

    // `plasma-apply-colorscheme NAME` answers as Plasma's does: 0, or 1 for a missing scheme.
    void installKde() {
        writeFile(m_home.path() + "/bin/plasma-apply-colorscheme",
                  "#!/bin/sh\necho \"plasma $*\" >> \"" + m_home.path().toUtf8() +
                      "/calls\"\n"
                      "[ -f \"" +
                      m_folders.data.toUtf8() +
                      "/color-schemes/$1.colors\" ] || [ \"$1\" = BreezeDark ] || exit 1\n",
                  true);
    }
    // gsettings with an accent-color key holding `value`, or (hasAccent false) without one.
    void installGsettings(bool hasAccent, const QByteArray& value = "'blue'") {
        writeFile(
            m_home.path() + "/bin/gsettings",
            "#!/bin/sh\necho \"gsettings $*\" >> \"" + m_home.path().toUtf8() + "/calls\"\n" +
                (hasAccent ? "[ \"$1\" = get ] && echo \"" + value + "\"\nexit 0\n" : QByteArray("exit 1\n")),
            true);
    }
    QStringList calls() const {
        QStringList out =
            QString::fromUtf8(readAll(m_home.path() + "/calls")).split(u'\n', Qt::SkipEmptyParts);
        out.removeAll(QStringLiteral("<missing>"));
        return out;
    }
    DesktopThemeApplier applier() const {
        return DesktopThemeApplier(m_folders, &DesktopThemeApplier::runProcess);
    }
    QString gtkCss(const char* folder) const { return m_folders.config + '/' + folder + "/gtk.css"; }

    QTemporaryDir m_home;
    QByteArray m_oldPath;
    DesktopThemeApplier::Folders m_folders;
    const huewick::GeneratedPalette m_palette =
        huewick::PaletteGenerator::generate(*RGBAColor::fromHex("#6E56CF"));
};

// Apply light, apply dark, Restore: the user's gtk.css byte for byte as before, one import block
// while applied, and nothing of ours left.
TEST_F(DesktopThemeApplierTest, RestoreGivesBackTheUsersGtkCssByteForByte) {
    installGsettings(false);
    const QByteArray own = "/* mine */\nwindow { padding: 2px; }\n@define-color accent_color #ff0000;";
    writeFile(gtkCss("gtk-4.0"), own);
    writeFile(gtkCss("gtk-3.0"), own + "\r\n\xe2\x80\x94\n");
    const QByteArray own3 = readAll(gtkCss("gtk-3.0"));

    auto a = applier();
    auto report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_TRUE(report.done.contains("GTK")) << report.problems.join('\n').toStdString();
    EXPECT_TRUE(a.isApplied());
    report = a.apply(m_palette.darkTheme, "Violet Dark");
    const QByteArray applied = readAll(gtkCss("gtk-4.0"));
    EXPECT_TRUE(applied.startsWith(DesktopThemeApplier::importBlock())) << applied.toStdString();
    EXPECT_EQ(applied.count("@import 'colors.css';"), 1);
    EXPECT_TRUE(applied.endsWith(own));
    EXPECT_TRUE(
        readAll(m_folders.config + "/gtk-4.0/colors.css").contains("@define-color view_bg_color #050509;"));
    EXPECT_TRUE(readAll(m_folders.config + "/gtk-3.0/colors.css")
                    .contains("@define-color theme_base_color #050509;"));

    report = a.restore();
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    EXPECT_EQ(readAll(gtkCss("gtk-4.0")), own);
    EXPECT_EQ(readAll(gtkCss("gtk-3.0")), own3);
    EXPECT_FALSE(QFile::exists(m_folders.config + "/gtk-4.0/colors.css"));
    EXPECT_FALSE(QFile::exists(m_folders.config + "/gtk-3.0/colors.css"));
    EXPECT_FALSE(a.isApplied());
    EXPECT_FALSE(QFileInfo::exists(m_folders.state + "/Huewick/desktop-colors"));
}

// A gtk.css that apply created is removed again; a line the user added in between stays.
TEST_F(DesktopThemeApplierTest, AGtkCssApplyCreatedGoesAgainButTheUsersLinesStay) {
    installGsettings(false);
    auto a = applier();
    (void)a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_EQ(readAll(gtkCss("gtk-4.0")), DesktopThemeApplier::importBlock());
    writeFile(gtkCss("gtk-3.0"), readAll(gtkCss("gtk-3.0")) + "label { color: red; }\n");
    (void)a.restore();
    EXPECT_FALSE(QFile::exists(gtkCss("gtk-4.0")));
    EXPECT_EQ(readAll(gtkCss("gtk-3.0")), "label { color: red; }\n");
}

// What is not a plain UTF-8 file of ours to edit is left alone, with a reason; the other toolkit
// is still themed. Someone else's colors.css comes back on Restore.
TEST_F(DesktopThemeApplierTest, LinksAndForeignFilesAreLeftAloneOrPutBack) {
    installGsettings(false);
    const QString target = m_home.path() + "/dotfiles/gtk.css";
    writeFile(target, "/* shared */\n");
    QDir().mkpath(m_folders.config + "/gtk-4.0");
    ASSERT_EQ(::symlink(target.toUtf8().constData(), gtkCss("gtk-4.0").toUtf8().constData()), 0);
    writeFile(m_folders.config + "/gtk-3.0/colors.css", "@define-color mine #123456;\n");

    auto a = applier();
    auto report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_EQ(readAll(target), "/* shared */\n");
    EXPECT_TRUE(QFileInfo(gtkCss("gtk-4.0")).isSymLink());
    ASSERT_FALSE(report.problems.filter("GTK 4:").isEmpty());
    EXPECT_TRUE(report.problems.filter("GTK 4:")[0].contains("not a regular file"))
        << report.problems[0].toStdString();
    EXPECT_TRUE(report.done.contains("GTK"));
    EXPECT_TRUE(
        readAll(m_folders.config + "/gtk-3.0/colors.css").startsWith("/* Huewick light theme for GTK 3"));
    (void)a.restore();
    EXPECT_EQ(readAll(m_folders.config + "/gtk-3.0/colors.css"), "@define-color mine #123456;\n");
    EXPECT_EQ(readAll(target), "/* shared */\n");

    writeFile(gtkCss("gtk-3.0"), "/* caf\xe9 */\n"); // Latin-1, not UTF-8
    QFile::remove(gtkCss("gtk-4.0"));
    report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_EQ(readAll(gtkCss("gtk-3.0")), "/* caf\xe9 */\n");
    EXPECT_FALSE(report.problems.filter("not UTF-8").isEmpty());
}

// KDE: a new scheme name at each apply, only the newest file kept; Restore applies the scheme
// that kdeglobals named before the first apply and removes ours.
TEST_F(DesktopThemeApplierTest, KdeGetsANewSchemeEachTimeAndTheOldOneBack) {
    installKde();
    installGsettings(false);
    writeFile(m_folders.config + "/kdeglobals",
              "[General]\nColorScheme=BreezeDark\nfont=Noto Sans,10\n\n[KDE]\nx=1\n");
    auto a = applier();
    auto report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_TRUE(report.done.contains("KDE")) << report.problems.join('\n').toStdString();
    report = a.apply(m_palette.darkTheme, "Violet Dark");
    EXPECT_TRUE(report.done.contains("KDE"));
    const QStringList c = calls().filter("plasma");
    ASSERT_EQ(c.size(), 2);
    EXPECT_TRUE(c[0].startsWith("plasma HuewickLight"));
    EXPECT_TRUE(c[1].startsWith("plasma HuewickDark"));
    const QString newest = c[1].mid(7);
    EXPECT_EQ(QDir(m_folders.data + "/color-schemes").entryList(QDir::Files),
              QStringList{newest + ".colors"});
    const QByteArray scheme = readAll(m_folders.data + "/color-schemes/" + newest + ".colors");
    EXPECT_TRUE(scheme.contains("ColorScheme=" + newest.toUtf8() + "\nName=Huewick Violet Dark\n"));

    report = a.restore();
    EXPECT_TRUE(report.done.contains("KDE")) << report.problems.join('\n').toStdString();
    EXPECT_EQ(calls().filter("plasma").last(), "plasma BreezeDark");
    EXPECT_TRUE(QDir(m_folders.data + "/color-schemes").entryList(QDir::Files).isEmpty());
}

// GNOME: the nearest named accent is set and the old value set back; where the key is missing
// the report says so.
TEST_F(DesktopThemeApplierTest, GnomeAccentIsSetAndSetBack) {
    installGsettings(true, "'teal'");
    auto a = applier();
    auto report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_TRUE(report.done.contains("GNOME accent"));
    EXPECT_TRUE(calls().contains("gsettings set org.gnome.desktop.interface accent-color purple"))
        << calls().join('\n').toStdString();
    (void)a.apply(m_palette.darkTheme, "Violet Dark");
    (void)a.restore();
    EXPECT_EQ(calls().last(), "gsettings set org.gnome.desktop.interface accent-color 'teal'");

    installGsettings(false);
    report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_TRUE(report.problems.contains("GNOME accent: no such setting on this desktop"));
    EXPECT_FALSE(report.problems.filter("KDE:").isEmpty()); // no Plasma tool on this PATH
}

TEST(GnomeAccent, NearestByOklab) {
    const struct {
        const char* hex;
        const char* accent;
    } cases[] = {{"#3584E4", "blue"},  {"#6E56CF", "purple"}, {"#00A000", "green"}, {"#FF0000", "red"},
                 {"#808890", "slate"}, {"#FFB000", "yellow"}, {"#E07AAE", "pink"},  {"#1C9AAE", "teal"}};
    for (const auto& c : cases)
        EXPECT_EQ(huewick::DesktopThemeFormats::nearestGnomeAccent(*RGBAColor::fromHex(c.hex)), c.accent)
            << c.hex;
}

} // namespace

namespace {

// Without a snapshot nothing could be taken back, so nothing is changed: a state file that
// cannot be written (here a folder stands at its place) leaves gtk.css, KDE and GNOME alone.
TEST_F(DesktopThemeApplierTest, NoSnapshotNoChange) {
    installKde();
    installGsettings(true);
    writeFile(gtkCss("gtk-4.0"), "/* mine */\n");
    QDir().mkpath(m_folders.state + "/Huewick/desktop-colors/state.json");
    auto a = applier();
    const auto report = a.apply(m_palette.lightTheme, "Violet Light");
    EXPECT_TRUE(report.done.isEmpty()) << report.done.join(' ').toStdString();
    EXPECT_EQ(report.problems.size(), 4) << report.problems.join('\n').toStdString();
    EXPECT_EQ(readAll(gtkCss("gtk-4.0")), "/* mine */\n");
    EXPECT_FALSE(QFile::exists(m_folders.config + "/gtk-4.0/colors.css"));
    EXPECT_TRUE(calls().filter("plasma").isEmpty());
    EXPECT_TRUE(calls().filter("gsettings set").isEmpty());
}

} // namespace
