#include "colorlist_testsupport.h"
#include "services_testsupport.h"

#include "platform/colorlist.h"
#include "platform/qcolorconversion.h"
#include "platform/systemcolorsdialog.h"

#include <QApplication>
#include <QColorDialog>

using namespace huewick;

namespace {

class SystemColors : public test::TemporaryHome {
  protected:
    void SetUp() override {
        test::app();
        TemporaryHome::SetUp();
    }
    // Installs a list "Huewick" of `count` distinct colours and returns them.
    static std::vector<QColor> install(int count) {
        ColorList list(QStringLiteral("Huewick"));
        std::vector<QColor> colors;
        for (int i = 0; i < count; ++i) {
            const RGBAColor color(double(i) / 40.0, 0.25, 1.0 - double(i) / 40.0);
            list.appendColor(color, QStringLiteral("Color %1").arg(i));
            colors.push_back(toQColor(color));
        }
        EXPECT_TRUE(QDir().mkpath(ColorList::folderPath()));
        EXPECT_TRUE(list.write().value);
        return colors;
    }
    // The dialog keeps 8-bit colours.
    static std::vector<QRgb> customColors() {
        std::vector<QRgb> colors;
        colors.reserve(static_cast<std::size_t>(QColorDialog::customCount()));
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            colors.push_back(QColorDialog::customColor(i).rgb());
        return colors;
    }
    static int shownDialogs() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->inherits("QColorDialog") && widget->isVisible();
        return count;
    }
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets())
            widget->hide();
        TemporaryHome::TearDown();
    }
};

// The dialog's custom colours are the installed list's first 16, in order; a shorter list, or
// none, leaves white where it has no colour (nothing of an earlier list); one dialog at a time.
TEST_F(SystemColors, CustomColorsAreTheListsFirstSixteen) {
    ASSERT_EQ(QColorDialog::customCount(), 16);
    struct Case {
        const char* what;
        int listed; // colours in the installed list; -1: no list file
    };
    SystemColorsDialog dialog;
    for (const Case& c :
         {Case{"twenty", 20}, Case{"three after twenty", 3}, Case{"sixteen", 16}, Case{"no list", -1}}) {
        std::vector<QColor> listed;
        if (c.listed >= 0)
            listed = install(c.listed);
        else
            QFile::remove(ColorList(QStringLiteral("Huewick")).defaultFilePath());
        dialog.open(QStringLiteral("Huewick"));
        std::vector<QRgb> expected;
        expected.reserve(16);
        for (int i = 0; i < 16; ++i)
            expected.push_back(std::size_t(i) < listed.size() ? listed[std::size_t(i)].rgb()
                                                              : QColor(Qt::white).rgb());
        EXPECT_EQ(customColors(), expected) << c.what;
        EXPECT_EQ(shownDialogs(), 1) << c.what;
    }
}

} // namespace
