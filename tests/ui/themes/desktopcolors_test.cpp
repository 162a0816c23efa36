/*
 * Drives the desktop colours feature through the real panel: a click on a theme's button, then the
 * menu action, with the results read back from the model's status and from files in a scratch
 * home. The fixture puts fake command-line tools and a user's gtk.css in place before it makes the
 * model, and the view is made on first use. Apply and restore finish asynchronously, so each is
 * followed by waitForDesktop() before anything is checked.
 */
#include "../uitestsupport.h"

#include "model/desktopcolors.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/utilityfooter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace huewick;
using namespace huewick::testing;

namespace {

// The panel with desktop colours in a scratch home; a stand-in for Plasma's tool on PATH, and a
// gsettings without GNOME's accent.
class DesktopColorsPanel : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_oldPath = qgetenv("PATH");
        const QString bin = m_home.path() + "/bin";
        QDir().mkpath(bin);
        // Appends its arguments as one line per call to the file "plasma" in the scratch home,
        // which the test reads to see which scheme was asked for.
        write(bin + "/plasma-apply-colorscheme",
              "#!/bin/sh\necho \"$*\" >> \"" + m_home.path().toUtf8() + "/plasma\"\n");
        write(bin + "/gsettings", "#!/bin/sh\nexit 1\n");
        // The scratch bin comes first so its scripts win over installed tools of the same name.
        qputenv("PATH", (bin + ":/usr/bin:/bin").toUtf8());
        QDir().mkpath(m_home.path() + "/config/gtk-3.0");
        write(m_home.path() + "/config/gtk-3.0/gtk.css", m_userCss);
        m_model = makeModel();
    }
    void TearDown() override {
        // The view holds a plain pointer to the model, so it has to go first.
        m_view.reset();
        m_model.reset();
        qputenv("PATH", m_oldPath);
        PanelTest::TearDown();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The shell scripts need the execute bit to be found and run through PATH.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // The marker tells a file that can't be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    HuewickView* view() {
        if (!m_view) {
            m_view = std::make_unique<HuewickView>(m_model.get());
            showAndWait(m_view.get());
        }
        return m_view.get();
    }
    void waitForDesktop() {
        // The spy starts listening after the caller's click or trigger, so it counts on finished
        // coming from a later turn of the event loop; a signal sent during the click itself would
        // be missed and the wait would time out.
        QSignalSpy done(m_model->desktopColors(), &DesktopColors::finished);
        ASSERT_TRUE(done.wait(20000));
    }

    QByteArray m_oldPath;
    const QByteArray m_userCss = "/* mine */\nlabel { color: #123; }\n";
    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

// Each theme's "Apply to Desktop" puts its colours on the desktop and says where; the More menu's
// "Restore Desktop Colors" shows while they are there and takes them back.
TEST_F(DesktopColorsPanel, ApplyFromATheme_RestoreFromTheMenu) {
    QTest::mouseClick(find<QAbstractButton>(view(), QStringLiteral("tab:Themes")), Qt::LeftButton);
    spin(10);
    QAbstractButton* darkApply = nullptr;
    // The buttons share one object name; only the parent's name tells the themes apart.
    for (auto* b : view()->findChildren<QAbstractButton*>(QStringLiteral("applyToDesktop")))
        if (b->parentWidget()->objectName() == QStringLiteral("darkTheme"))
            darkApply = b;
    ASSERT_NE(darkApply, nullptr);
    EXPECT_EQ(darkApply->text(), QStringLiteral("Apply to Desktop"));
    EXPECT_TRUE(darkApply->accessibleDescription().contains(QStringLiteral("dark theme")));
    QAction* restore = view()->footer()->menu()->findChild<QAction*>(QStringLiteral("restoreDesktopColors"));
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->isVisible());

    // Both buttons are in the keyboard's walk, after their theme's roles.
    QStringList walked;
    QWidget* first = view()->focusWidget() ? view()->focusWidget() : view();
    first->setFocus();
    // Sixty Tabs bound the walk, which may wrap and list a button twice, so only presence is
    // checked.
    for (int i = 0; i < 60; ++i) {
        QWidget* now = QApplication::focusWidget();
        if (now && now->objectName() == QStringLiteral("applyToDesktop"))
            walked << now->parentWidget()->objectName();
        QTest::keyClick(now ? now : view(), Qt::Key_Tab);
    }
    EXPECT_TRUE(walked.contains(QStringLiteral("lightTheme")) && walked.contains(QStringLiteral("darkTheme")))
        << walked.join(' ').toStdString();

    darkApply->click();
    waitForDesktop();
    EXPECT_EQ(m_model->status().toStdString(), "Applied Violet Dark to KDE and GTK");
    EXPECT_TRUE(
        m_model->statusDetail().contains(QStringLiteral("GNOME accent: no such setting on this desktop")));
    EXPECT_TRUE(read(m_home.path() + "/plasma").startsWith("HuewickDark"));
    EXPECT_TRUE(read(m_home.path() + "/config/gtk-4.0/colors.css").contains("#050509"));
    EXPECT_TRUE(restore->isVisible());

    restore->trigger();
    waitForDesktop();
    EXPECT_EQ(m_model->status().toStdString(), "Restored the desktop colors of KDE and GTK");
    EXPECT_EQ(read(m_home.path() + "/config/gtk-3.0/gtk.css"), m_userCss);
    // No GTK 4 gtk.css existed before applying, so restoring must leave none, not an empty one.
    EXPECT_FALSE(QFile::exists(m_home.path() + "/config/gtk-4.0/gtk.css"));
    EXPECT_FALSE(restore->isVisible());
}

} // namespace
