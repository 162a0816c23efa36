/*
 * Checks that the saved palettes list keeps a small pool of row widgets while it scrolls, and that
 * what a row shows, does and paints fits the palette at its place. The fixture writes the
 * palettes, builds model and view, and switches to the saved tab. Tests then move the scroll bar,
 * call spin() and read visibleRows() afresh, because a row widget may by then show another
 * palette. The colour strip is also rendered alone, and the date text is checked under a fixed
 * locale.
 */
#include "../uitestsupport.h"

#include "ui/panel/huewickview.h"
#include "ui/saved/colorstrip.h"
#include "ui/saved/savedpaletterow.h"
#include "ui/saved/savedworkspace.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <set>

using namespace huewick;
using namespace huewick::testing;

namespace {

class SavedList : public PanelTest {
  protected:
    // The palettes are written before the model is made, and the tab is selected before
    // currentWorkspace() is read: with another kind of workspace there, the cast gives null.
    void open(int palettes) {
        writeSavedPalettes(palettes);
        m_model = makeModel();
        m_view = std::make_unique<HuewickView>(m_model.get());
        showAndWait(m_view.get());
        m_model->setSelectedTab(WorkspaceTab::saved);
        spin(10);
        m_saved = qobject_cast<SavedWorkspace*>(m_view->currentWorkspace());
        ASSERT_NE(m_saved, nullptr);
    }
    int rowWidgets() const { return int(m_saved->findChildren<SavedPaletteRow*>().size()); }
    // Upper bound for the rows in view: the whole rows that fit, plus one cut at the top and one
    // at the bottom. With a viewport of 500 and rows of 49, 500 / 50 + 2 = 12.
    int screenful() const { return m_saved->viewport()->height() / (m_saved->rowHeight() + 1) + 2; }
    static QString name(SavedPaletteRow* row) {
        return row->findChild<QLabel*>(QStringLiteral("paletteName"))->text();
    }

    std::unique_ptr<HuewickModel> m_model;
    // Declared after the model and so destroyed before it, since the view is built on a raw
    // pointer to that model.
    std::unique_ptr<HuewickView> m_view;
    SavedWorkspace* m_saved = nullptr;
};

TEST_F(SavedList, AThousandPalettesCreateOnlyTheRowsInView) {
    open(1000);
    EXPECT_LE(rowWidgets(), screenful());
    ASSERT_FALSE(m_saved->visibleRows().empty());
    EXPECT_EQ(name(m_saved->visibleRows().front()), QStringLiteral("Palette 0"))
        << "newest first, in file order";

    QScrollBar* bar = m_saved->verticalScrollBar();
    for (int step = 0; step < 40; ++step) {
        bar->setValue(bar->value() + bar->pageStep() / 2);
        spin(1);
    }
    bar->setValue(bar->maximum());
    spin(10);
    EXPECT_LE(rowWidgets(), screenful()) << "scrolled rows are reused, not added";
    EXPECT_EQ(name(m_saved->visibleRows().back()), QStringLiteral("Palette 999"));
    // QRect's bottom() is the last pixel inside, hence one step past the row and another for the
    // divider: a row of 49 at y 550 has its bottom at 598, which fits a viewport of 600.
    EXPECT_EQ(m_saved->visibleRows().back()->geometry().bottom() + 1 + 1, m_saved->viewport()->height())
        << "the list ends with the last row and its divider";
    // Rows sit one under the other, with the one-pixel divider between them.
    const auto rows = m_saved->visibleRows();
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->y() - rows[i - 1]->y(), m_saved->rowHeight() + 1);
}

TEST_F(SavedList, AReusedRowActsOnThePaletteItShows) {
    open(200);
    QScrollBar* bar = m_saved->verticalScrollBar();
    // The bar counts pixels, so 150 row pitches put the row with index 150 at the very top.
    bar->setValue(150 * (m_saved->rowHeight() + 1));
    spin(10);
    SavedPaletteRow* row = m_saved->visibleRows().front();
    const QString shown = name(row);
    EXPECT_EQ(shown, QStringLiteral("Palette 150"));
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("useButton")), Qt::LeftButton);
    EXPECT_EQ(m_model->status(), QStringLiteral("Loaded ") + shown);

    // The list is selected and scrolled anew after the palette was loaded, and the row is fetched
    // again rather than trusting the old pointer to show the same palette.
    m_model->setSelectedTab(WorkspaceTab::saved);
    spin(10);
    bar->setValue(150 * (m_saved->rowHeight() + 1));
    spin(10);
    row = m_saved->visibleRows().front();
    QTest::mouseClick(row->findChild<QWidget*>(QStringLiteral("deleteButton")), Qt::LeftButton);
    EXPECT_EQ(m_model->status(), QStringLiteral("Deleted Palette 150"));
    EXPECT_EQ(m_model->savedPalettes().size(), 199u);
    EXPECT_EQ(name(m_saved->visibleRows().front()), QStringLiteral("Palette 151")) << "the next one moves up";
}

TEST_F(SavedList, StripShowsTheFirstTwelveColorsSharingTheWidth) {
    open(1);
    SavedPaletteRow* row = m_saved->visibleRows().front();
    auto* strip = row->findChild<ui::ColorStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->colors().size(), 12u) << "14 colours saved, 12 shown";
    EXPECT_EQ(strip->height(), 16);
    const QImage image = strip->grab().toImage();
    const double block = strip->width() / 12.0;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(image.pixelColor(int(block * (i + 0.5)), 8).rgb(), strip->colors()[std::size_t(i)].rgb())
            << i;
}

// Painted at any scale and at any offset (a point at 1.5 can start half a device pixel in), the
// blocks meet on whole device pixels: across the strip's middle every pixel is one block's colour,
// none shows the window through a seam or two blocks mixed.
TEST(ColorStripPixels, BlocksMeetWithoutSeamsAtEveryScale) {
    // Neighbours differ in red, green and blue, so a blend of two matches no block: halfway
    // between (0, 0, 0.3) and (0.1, 0.05, 0) lies (0.05, 0.025, 0.15).
    std::vector<NamedColor> colors;
    colors.reserve(12);
    for (int i = 0; i < 12; ++i)
        colors.push_back(NamedColor{"c" + std::to_string(i), "C",
                                    RGBAColor{i % 2 ? 0.1 : 0.0, 0.05 * i, i % 2 ? 0.0 : 0.3, 1.0},
                                    std::nullopt});
    ui::ColorStrip strip;
    strip.setColors(colors);
    // None of these widths divides by 12, so even at scale 1 equal shares would end between
    // pixels.
    for (const int width : {412, 411, 397})
        for (const double scale : {1.0, 1.25, 1.5, 2.0})
            for (const int offset : {0, 1}) {
                strip.resize(width, 16);
                QImage image(int(std::ceil((width + 2) * scale)), int(std::ceil(18 * scale)),
                             QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(scale);
                image.fill(Qt::white);
                // Without DrawWindowBackground the white fill stays wherever the strip paints
                // nothing, so a seam shows up as a colour outside the set.
                strip.render(&image, QPoint(offset, 1), QRegion(), QWidget::DrawChildren);
                const std::set<QRgb> blocks = [&] {
                    std::set<QRgb> set;
                    for (const QColor& c : strip.colors())
                        set.insert(c.rgb());
                    return set;
                }();
                const int y = int(9 * scale);
                // Inside the rounded ends (radius 6), every pixel of the middle row.
                for (int x = int(std::ceil((offset + 7) * scale)); x < int((offset + width - 7) * scale); ++x)
                    ASSERT_TRUE(blocks.count(image.pixel(x, y)))
                        << "scale " << scale << " offset " << offset << " width " << width << " x " << x
                        << " " << QColor(image.pixel(x, y)).name().toStdString();
            }
}

TEST_F(SavedList, DateIsAbbreviatedWithHoursAndMinutes) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Built from local time, so that 9:41 is expected in whatever time zone the test runs. The 30
    // seconds give the last check something to find if seconds were printed.
    const Timestamp time =
        std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::from_time_t(
            QDateTime(QDate(2025, 3, 4), QTime(9, 41, 30)).toSecsSinceEpoch()));
    const QString text = SavedPaletteRow::formattedDate(time);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mar 4, 2025, 9:41"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("AM"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(":30"))) << "no seconds";
    // The default locale is process-wide. The checks above are EXPECTs, so the test still gets
    // here when one fails.
    QLocale::setDefault(QLocale::system());
}

} // namespace

namespace {

// Wherever the list is scrolled, each row in view has its divider right under it, inset on the
// leading side, and every row in view exists.
TEST_F(SavedList, DividersFollowTheRowsAtEveryScrollPosition) {
    open(50);
    QScrollBar* bar = m_saved->verticalScrollBar();
    const int pitch = m_saved->rowHeight() + 1;
    const QColor window = m_saved->palette().color(QPalette::Window);
    // With a pitch of 50 these are 0, 25, 157 and 999, then the end. At 999 just the divider of
    // row 19 is left at the top: the row itself lies at y -49 and its divider at 0, and the row
    // must still count as in view.
    for (int offset : {0, pitch / 2, pitch * 3 + 7, pitch * 20 - 1, bar->maximum()}) {
        bar->setValue(offset);
        spin(5);
        const QImage image = m_saved->viewport()->grab().toImage();
        const auto rows = m_saved->visibleRows();
        ASSERT_FALSE(rows.empty());
        EXPECT_LE(rows.front()->y(), 0) << offset;
        EXPECT_GE(rows.back()->geometry().bottom() + 2,
                  std::min(m_saved->viewport()->height(), image.height()))
            << "the view is filled (rows and their dividers) at " << offset;
        for (SavedPaletteRow* row : rows) {
            const int divider = row->geometry().bottom() + 1;
            if (divider < 0 || divider >= image.height())
                continue;
            EXPECT_NE(image.pixelColor(30, divider), window) << "divider under " << name(row).toStdString();
            EXPECT_EQ(image.pixelColor(8, divider), window) << "inset 18 on the leading side";
        }
    }
}

} // namespace
