/*
 * Drives the settings page through a real HuewickView, starting from the footer's menu action, and
 * checks the effect of its controls where it lands: in the model's settings, on the pasteboard or
 * in the autostart folder. open() triggers the action and returns the page, so a test can open it
 * again after something else closed it. Both tests ask the model as well as the view whether a
 * page is open.
 */
#include "../uitestsupport.h"

#include "model/appsettings.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/panelpage.h"
#include "ui/panel/utilityfooter.h"
#include "ui/settings/settingsview.h"
#include "ui/settings/shortcutrecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QTest>

using namespace huewick;
using namespace huewick::testing;

namespace {

class SettingsPage : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_model = makeModel();
        m_view = std::make_unique<HuewickView>(m_model.get());
        showAndWait(m_view.get());
    }
    // The view goes before the model it points to, and both go before the base class tears down;
    // left to the destructor, they would outlive PanelTest::TearDown().
    void TearDown() override {
        m_view.reset();
        m_model.reset();
        PanelTest::TearDown();
    }
    SettingsView* open() {
        QAction* action = m_view->footer()->menu()->findChild<QAction*>(QStringLiteral("settings"));
        // EXPECT rather than ASSERT, because gtest's ASSERT needs a function that returns void.
        EXPECT_NE(action, nullptr);
        action->trigger();
        spin(10);
        return m_view->settingsView();
    }
    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

// "Settings…" opens the page over the workspace with the keyboard on the recorder; each control
// changes its setting, and Escape closes the page.
TEST_F(SettingsPage, EachControlChangesItsSettingAndEscapeCloses) {
    SettingsView* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(m_view->settingsPage()->isVisible());
    auto* recorder = find<ui::ShortcutRecorder>(page, QStringLiteral("shortcutRecorder"));
    EXPECT_TRUE(recorder->hasFocus());
    EXPECT_EQ(recorder->accessibleName(), QStringLiteral("Sample shortcut"));

    QTest::mouseClick(find<QAbstractButton>(page, QStringLiteral("suggestedShortcut")), Qt::LeftButton);
    EXPECT_EQ(m_model->settings()->shortcut(), QStringLiteral("Ctrl+Alt+C"));
    EXPECT_EQ(recorder->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    recorder->setFocus();
    QTest::keyClick(recorder, Qt::Key_Backspace);
    EXPECT_TRUE(m_model->settings()->shortcut().isEmpty()) << "Backspace turns it off";

    auto* login = find<QCheckBox>(page, QStringLiteral("startAtLogin"));
    login->click();
    EXPECT_TRUE(QFile::exists(m_home.path() + "/config/autostart/io.github.huewick.Huewick.desktop"))
        << m_home.path().toStdString();
    EXPECT_TRUE(login->isChecked());
    login->click();
    EXPECT_FALSE(QFile::exists(m_home.path() + "/config/autostart/io.github.huewick.Huewick.desktop"));

    auto* format = find<QComboBox>(page, QStringLiteral("copyFormat"));
    EXPECT_EQ(format->itemText(3), QStringLiteral("OKLCH  oklch(54.17% 0.17903 288.03)"));
    format->setCurrentIndex(3);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so the test emits it itself.
    emit format->activated(3);
    m_model->copySource();
    // The copied text is the bare value, without the format name that the list item puts before
    // it.
    EXPECT_EQ(m_pasteboard->texts.back(), "oklch(54.17% 0.17903 288.03)");

    // Sent to the combo box and not to the page, so Escape has to work from a control inside it.
    QTest::keyClick(format, Qt::Key_Escape);
    spin(10);
    EXPECT_FALSE(m_model->settings()->isPageOpen());
    EXPECT_FALSE(m_view->settingsPage()->isVisible());
}

// Settings and Adjust share the place over the workspace: opening one closes the other.
TEST_F(SettingsPage, SettingsAndAdjustCloseEachOther) {
    open();
    ASSERT_TRUE(m_model->settings()->isPageOpen());
    QTest::keyClick(m_view.get(), Qt::Key_E, Qt::ControlModifier);
    spin(10);
    EXPECT_FALSE(m_model->settings()->isPageOpen());
    open();
    EXPECT_TRUE(m_model->settings()->isPageOpen());
    // A null adjustPage() counts as closed, so it is tested before its visibility.
    EXPECT_FALSE(m_view->adjustPage() && m_view->adjustPage()->isVisible());
}

} // namespace
