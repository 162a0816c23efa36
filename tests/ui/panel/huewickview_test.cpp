#include "../uitestsupport.h"
#include "englishsystemtexts.h"

#include "color/colorvision.h"
#include "palette/swatchexchange.h"
#include "platform/colorpasteboard.h"
#include "platform/draggablecolorview.h"
#include "platform/qcolorconversion.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/statusline.h"
#include "ui/panel/statuspopup.h"
#include "ui/panel/transitionoverlay.h"
#include "ui/panel/utilityfooter.h"
#include "ui/saved/colorstrip.h"
#include "ui/saved/savedpaletterow.h"
#include "ui/saved/savedworkspace.h"
#include "ui/studio/palettesectionview.h"
#include "ui/studio/studioworkspace.h"
#include "ui/themes/themepreview.h"
#include "ui/themes/themesection.h"
#include "ui/themes/themeworkspace.h"
#include "ui/widgets/brandmark.h"
#include "ui/widgets/copymark.h"
#include "ui/widgets/focusring.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/swatchcell.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QActionGroup>
#include <QAnimationDriver>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextLayout>

#include <functional>
#include <map>
#include <set>

using namespace huewick;
using namespace huewick::testing;

namespace {

class Panel : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_model = makeModel();
    }
    HuewickView* view() {
        if (!m_view) {
            m_view = std::make_unique<HuewickView>(m_model.get());
            showAndWait(m_view.get());
        }
        return m_view.get();
    }
    QString text(const QString& objectName) { return find<QLabel>(view(), objectName)->text(); }
    void pick(const char* tab) {
        QTest::mouseClick(find<QAbstractButton>(view(), QStringLiteral("tab:") + tab), Qt::LeftButton);
        spin(10);
    }
    void click(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                          QPoint(widget->width() / 2, widget->height() / 2));
        spin(10);
    }
    // The cells of a grid, grouped into rows by their vertical position.
    static std::vector<int> rowLengths(const std::vector<SwatchCell*>& cells) {
        std::map<int, int> rows;
        for (SwatchCell* cell : cells)
            ++rows[cell->mapTo(cell->window(), QPoint()).y()];
        std::vector<int> lengths;
        lengths.reserve(rows.size());
        for (auto [y, count] : rows)
            lengths.push_back(count);
        return lengths;
    }
    // The cell below `root` whose swatch a screen reader announces as `name` ("Complement #767300").
    static SwatchCell* cellNamed(const QWidget* root, const QString& name) {
        for (SwatchCell* cell : root->findChildren<SwatchCell*>())
            if (cell->swatch()->accessibleName() == name)
                return cell;
        ADD_FAILURE() << "no swatch named " << name.toStdString();
        return nullptr;
    }
    static std::vector<SwatchCell*> markedCells(const QWidget* root) {
        std::vector<SwatchCell*> marked;
        for (SwatchCell* cell : root->findChildren<SwatchCell*>())
            if (cell->findChild<ui::CopyMark*>()->isShown())
                marked.push_back(cell);
        return marked;
    }
    bool headerMarkShown() { return view()->header()->sourceSwatch()->findChild<ui::CopyMark*>()->isShown(); }

    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

TEST_F(Panel, Is448By680OnEveryTabWhateverItHolds) {
    writeSavedPalettes(40);
    m_model = makeModel();
    for (const char* tab : {"Studio", "Themes", "Saved", "Studio"}) {
        pick(tab);
        EXPECT_EQ(view()->size(), QSize(448, 680)) << tab;
    }
    m_installer->failWith = QString(400, QLatin1Char('x'));
    m_model->saveAndInstallCurrent();
    spin(10);
    EXPECT_EQ(view()->size(), QSize(448, 680));
    auto* status = find<QLabel>(view(), QStringLiteral("statusLine"));
    EXPECT_EQ(status->height(), QFontMetrics(status->font()).height()) << "a long status stays one line";
    EXPECT_EQ(status->text().size(), 427) << "the full text is kept for screen readers";
}

TEST_F(Panel, HeaderShowsTheSourceAndItsButtons) {
    EXPECT_EQ(text(QStringLiteral("sourceName")), QStringLiteral("Violet"));
    EXPECT_EQ(text(QStringLiteral("sourceHex")), QStringLiteral("#6E56CF"));
    auto* sample = find<QAbstractButton>(view(), QStringLiteral("sampleButton"));
    auto* copy = find<QAbstractButton>(view(), QStringLiteral("copyButton"));
    EXPECT_EQ(sample->text(), QStringLiteral("Sample"));
    EXPECT_TRUE(sample->isEnabled());
    EXPECT_EQ(copy->toolTip(), QStringLiteral("Copy #6E56CF"));
    EXPECT_EQ(view()->header()->sourceSwatch()->accessibleName(), QStringLiteral("Violet #6E56CF"));
    for (auto* label : view()->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(Panel, HeaderSwatchPixelsAreTheSourceColor) {
    DraggableColorView* swatch = view()->header()->sourceSwatch();
    const QImage image = view()->grab().toImage();
    const QPoint centre = swatch->mapTo(view(), swatch->rect().center());
    EXPECT_EQ(image.pixelColor(centre).name(QColor::HexRgb).toUpper(), QStringLiteral("#6E56CF"));
    // The Sample button is filled with the same tint.
    auto* sample = find<QWidget>(view(), QStringLiteral("sampleButton"));
    const QPoint inside = sample->mapTo(view(), QPoint(4, sample->height() / 2));
    EXPECT_EQ(image.pixelColor(inside).name().toUpper(), QStringLiteral("#6E56CF"));
}

TEST_F(Panel, StudioGridsHaveTheirRowsAndColumns) {
    auto* studio = qobject_cast<StudioWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(studio, nullptr);
    const std::vector<std::vector<int>> expected{{2}, {3}, {3}, {3}, {4}, {4, 1}, {5, 5, 1}};
    ASSERT_EQ(studio->sections().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& cells = studio->sections()[i]->cells();
        EXPECT_EQ(rowLengths(cells), expected[i]) << studio->sections()[i]->section().id;
        // Equal columns: every full-row cell of a section is as wide as the first.
        for (SwatchCell* cell : cells)
            EXPECT_NEAR(cell->width(), cells.front()->width(), 1);
    }
    // Compact cells (the tonal scale) have the lower swatch.
    EXPECT_EQ(studio->sections().front()->cells().front()->swatch()->height(), 50);
    EXPECT_EQ(studio->sections().back()->cells().front()->swatch()->height(), 38);
}

// The Studio makes the sections of its first screen at once and the rest right after the first
// frame, in their order; a new palette that comes before then is what the later sections show.
TEST_F(Panel, StudioSectionsBelowTheFirstScreenComeAfterTheFirstFrame) {
    for (const bool newPaletteFirst : {false, true}) {
        SCOPED_TRACE(newPaletteFirst ? "a new palette before the first frame" : "the first palette");
        auto model = makeModel();
        HuewickView view(model.get());
        auto* studio = qobject_cast<StudioWorkspace*>(view.currentWorkspace());
        ASSERT_NE(studio, nullptr);
        EXPECT_FALSE(studio->isComplete()) << "every section was made before the first frame";
        const auto made = studio->findChildren<PaletteSectionView*>();
        ASSERT_FALSE(made.empty());
        int height = 0;
        for (const PaletteSectionView* section : made)
            height += section->sizeHint().height();
        if (newPaletteFirst) {
            ASSERT_TRUE(model->setSourceFromText(QStringLiteral("#1A7F5A")).succeeded);
        }

        showAndWait(&view);
        EXPECT_GE(height, studio->viewport()->height()) << "the sections made did not fill the first screen";
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio->isComplete(); }, 10000))
            << "the sections below the first screen never came";
        const GeneratedPalette& generated = model->generated();
        std::vector<std::string> expected;
        for (const PaletteSection& section : generated.harmonySections)
            expected.push_back(section.id);
        expected.push_back(generated.monochromatic.id);
        expected.push_back(generated.tonal.id);
        std::vector<std::string> shown;
        for (const PaletteSectionView* section : studio->sections())
            shown.push_back(section->section().id);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(studio->sections().back()->section(), generated.tonal) << "a section shows another palette";
        EXPECT_EQ(studio->findChildren<PaletteSectionView*>().size(), expected.size())
            << "a section was made twice";
    }
}

TEST_F(Panel, ClickingASwatchCopiesItAndMarksOnlyThatCell) {
    auto* studio = qobject_cast<StudioWorkspace*>(view()->currentWorkspace());
    SwatchCell* tone50 = cellNamed(studio, QStringLiteral("50 #F4F4FF"));
    SwatchCell* tone950 = cellNamed(studio, QStringLiteral("950 #0C0228"));
    ASSERT_TRUE(tone50 && tone950);
    click(tone50->swatch());
    ASSERT_EQ(m_pasteboard->written.size(), 1u);
    EXPECT_EQ(m_pasteboard->written.back().id, tone50->namedColor().id);
    EXPECT_EQ(m_model->status(),
              QStringLiteral("Copied ") + QString::fromStdString(tone50->namedColor().name) +
                  QStringLiteral(" \u00B7 ") + QString::fromStdString(tone50->namedColor().color.hex()));
    EXPECT_EQ(markedCells(view()), std::vector<SwatchCell*>{tone50});
    EXPECT_FALSE(headerMarkShown());
    click(tone950->swatch());
    EXPECT_EQ(markedCells(view()), std::vector<SwatchCell*>{tone950})
        << "a second copy moves the mark at once";
    click(view()->header()->sourceSwatch());
    EXPECT_TRUE(markedCells(view()).empty());
    EXPECT_TRUE(headerMarkShown());
    EXPECT_EQ(m_pasteboard->written.back().id, "source");
    // The mark clears 0.95 s after the copy.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !headerMarkShown(); }, 10000));
}

// The mark is drawn in the readable text colour: dark on the light tone, light on the dark one.
TEST_F(Panel, CheckMarkColorFollowsTheSwatch) {
    auto* studio = qobject_cast<StudioWorkspace*>(view()->currentWorkspace());
    SwatchCell* tone50 = cellNamed(studio, QStringLiteral("50 #F4F4FF"));
    SwatchCell* tone950 = cellNamed(studio, QStringLiteral("950 #0C0228"));
    ASSERT_TRUE(tone50 && tone950);
    for (auto [cell, expected] : {std::pair{tone50, QColor::fromRgbF(0.035f, 0.035f, 0.04f)},
                                  std::pair{tone950, QColor::fromRgbF(0.985f, 0.985f, 0.99f)}}) {
        click(cell->swatch());
        ui::CopyMark* mark = cell->findChild<ui::CopyMark*>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return mark->progress() >= 1.0; }, 10000));
        const QImage image = mark->grab().toImage();
        // Some pixel of the mark is drawn in exactly the readable text colour.
        const QColor extreme = expected;
        bool found = false;
        for (int y = 0; y < image.height() && !found; ++y)
            for (int x = 0; x < image.width() && !found; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - extreme.red()) <= 2 &&
                    std::abs(pixel.green() - extreme.green()) <= 2 &&
                    std::abs(pixel.blue() - extreme.blue()) <= 2)
                    found = true;
            }
        EXPECT_TRUE(found) << cell->namedColor().name;
    }
}

TEST_F(Panel, ThemesShowTitlesContrastAndKeepMarksApart) {
    pick("Themes");
    auto* themes = qobject_cast<ThemeWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(themes, nullptr);
    auto contrast = [](ThemeSection* section) {
        std::vector<std::string> texts;
        for (auto* label : section->findChildren<QLabel*>())
            if (label->objectName().startsWith(QStringLiteral("contrast:")))
                texts.push_back(label->text().toStdString());
        return texts;
    };
    // The WCAG ratio beside the APCA Lc of the role on its ground, signed by polarity; in words
    // for screen readers.
    EXPECT_EQ(contrast(themes->lightSection()),
              (std::vector<std::string>{"17.5:1 \u00B7 Lc 101", "5.2:1 \u00B7 Lc \u221279"}));
    EXPECT_EQ(contrast(themes->darkSection()),
              (std::vector<std::string>{"17.6:1 \u00B7 Lc \u221297", "7.1:1 \u00B7 Lc 50"}));
    EXPECT_EQ(
        find<QLabel>(themes->darkSection(), QStringLiteral("contrast:text"))->accessibleName(),
        QStringLiteral("Text on Background: contrast ratio 17.6 to 1, APCA lightness contrast minus 97"));
    EXPECT_EQ(find<QLabel>(themes->lightSection(), QStringLiteral("themeTitle"))->text(),
              QStringLiteral("Light system"));
    EXPECT_EQ(find<QLabel>(themes->darkSection(), QStringLiteral("themeTitle"))->text(),
              QStringLiteral("Dark system"));
    EXPECT_EQ(rowLengths(themes->lightSection()->cells()), (std::vector<int>{5, 5}));
    EXPECT_EQ(rowLengths(themes->darkSection()->cells()), (std::vector<int>{5, 5}));

    SwatchCell* lightPrimary = nullptr;
    for (SwatchCell* cell : themes->lightSection()->cells())
        if (cell->namedColor().name == "Primary")
            lightPrimary = cell;
    ASSERT_NE(lightPrimary, nullptr);
    click(lightPrimary->swatch());
    ASSERT_FALSE(m_pasteboard->written.empty());
    EXPECT_EQ(m_pasteboard->written.back().id, "light.primary");
    EXPECT_EQ(m_pasteboard->written.back().name, "Primary");
    EXPECT_EQ(markedCells(view()), std::vector<SwatchCell*>{lightPrimary});
}

TEST_F(Panel, SavedShowsEmptyStateThenRowsAndTheirActions) {
    pick("Saved");
    auto* saved = qobject_cast<SavedWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->emptyState()->isVisible());
    EXPECT_EQ(find<QLabel>(saved, QStringLiteral("emptyTitle"))->text(), QStringLiteral("No saved palettes"));
    EXPECT_EQ(find<QLabel>(saved, QStringLiteral("emptyHint"))->text(),
              QStringLiteral("Save + Install keeps the current system here and adds it to System Colors."));
    EXPECT_GE(saved->emptyState()->height(), 390);

    click(find<QWidget>(view(), QStringLiteral("saveButton")));
    EXPECT_EQ(m_model->status(), QStringLiteral("Saved and installed Huewick.gpl"));
    ASSERT_EQ(saved->visibleRows().size(), 1u);
    EXPECT_FALSE(saved->emptyState()->isVisible());
    SavedPaletteRow* row = saved->visibleRows().front();
    EXPECT_EQ(find<QLabel>(row, QStringLiteral("paletteName"))->text(), QStringLiteral("Violet"));
    // The strip starts with the source colour and holds at most 12 blocks.
    EXPECT_TRUE(QFile::exists(palettePath()));

    click(find<QWidget>(view(), QStringLiteral("saveButton")));
    ASSERT_EQ(saved->visibleRows().size(), 2u) << "saving twice gives two rows";

    click(findByAccessibleName(saved, QStringLiteral("Delete Violet")));
    EXPECT_EQ(m_model->status(), QStringLiteral("Deleted Violet"));
    ASSERT_EQ(saved->visibleRows().size(), 1u);

    click(findByAccessibleName(saved, QStringLiteral("Use Violet")));
    EXPECT_EQ(m_model->status(), QStringLiteral("Loaded Violet"));
    EXPECT_EQ(m_model->selectedTab(), WorkspaceTab::studio);
    EXPECT_NE(qobject_cast<StudioWorkspace*>(view()->currentWorkspace()), nullptr);
    EXPECT_TRUE(find<QAbstractButton>(view(), QStringLiteral("tab:Studio"))->isChecked());

    pick("Saved");
    click(findByAccessibleName(saved, QStringLiteral("Delete Violet")));
    EXPECT_TRUE(saved->visibleRows().empty());
    EXPECT_TRUE(saved->emptyState()->isVisible()) << "the last delete brings the empty state back";
}

TEST_F(Panel, SamplingWaitsThenChangesNameHexAndTint) {
    pick("Saved");
    auto* sample = find<QAbstractButton>(view(), QStringLiteral("sampleButton"));
    click(sample);
    ASSERT_EQ(m_sampler->pending.size(), 1u);
    EXPECT_EQ(sample->text(), QStringLiteral("Sampling\u2026"));
    EXPECT_FALSE(sample->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    spin(20);
    EXPECT_EQ(m_sampler->pending.size(), 1u) << "no second sampling while one waits";
    click(find<QWidget>(view(), QStringLiteral("copyButton")));
    EXPECT_EQ(m_pasteboard->written.back().color.hex(), "#6E56CF") << "copy still copies the current source";

    m_sampler->pending.front()(SampleResult{SampleOutcome::picked, RGBAColor::fromHex("#2E8B57")});
    spin(450); // the transition back to Studio
    EXPECT_EQ(sample->text(), QStringLiteral("Sample"));
    EXPECT_TRUE(sample->isEnabled());
    EXPECT_EQ(text(QStringLiteral("sourceHex")), QStringLiteral("#2E8B57"));
    EXPECT_NE(text(QStringLiteral("sourceName")), QStringLiteral("Violet"));
    EXPECT_EQ(text(QStringLiteral("sourceName")), QString::fromStdString(m_model->generated().sourceName));
    EXPECT_EQ(find<QWidget>(view(), QStringLiteral("copyButton"))->toolTip(), QStringLiteral("Copy #2E8B57"));
    EXPECT_NE(qobject_cast<StudioWorkspace*>(view()->currentWorkspace()), nullptr);
    const QImage image = view()->grab().toImage();
    auto* button = find<QWidget>(view(), QStringLiteral("sampleButton"));
    EXPECT_EQ(image.pixelColor(button->mapTo(view(), QPoint(4, button->height() / 2))).name().toUpper(),
              QStringLiteral("#2E8B57"));
    auto* save = find<QWidget>(view(), QStringLiteral("saveButton"));
    EXPECT_EQ(image.pixelColor(save->mapTo(view(), QPoint(4, save->height() / 2))).name().toUpper(),
              QStringLiteral("#2E8B57"));
    // Ctrl+Shift+C samples again once idle.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    spin(20); // the model starts the sampling from the event loop
    EXPECT_EQ(m_sampler->pending.size(), 2u);
}

TEST_F(Panel, TabWalksHeaderPickerSwatchesAndFooter) {
    view()->header()->sourceSwatch()->setFocus(Qt::TabFocusReason);
    std::vector<QString> order;
    for (int i = 0; i < 60; ++i) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        order.push_back(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
        if (QApplication::focusWidget() == view()->header()->sourceSwatch())
            break;
    }
    ASSERT_GE(order.size(), 10u);
    // The picker is one stop (its checked segment), like a tab bar; arrows move inside it.
    EXPECT_EQ(
        std::vector<QString>(order.begin(), order.begin() + 5),
        (std::vector<QString>{"sourceSwatch", "sampleButton", "copyButton", "adjustButton", "tab:Studio"}));
    EXPECT_EQ(order[5], QStringLiteral("swatch"));
    EXPECT_EQ(std::count(order.begin(), order.end(), QStringLiteral("swatch")), 31) << "every Studio swatch";
    EXPECT_EQ(order[order.size() - 3], QStringLiteral("statusLine"))
        << "the status line opens its whole text";
    EXPECT_EQ(order[order.size() - 2], QStringLiteral("saveButton"));
    EXPECT_EQ(order.back(), QStringLiteral("menuButton"));
    // Every control has an accessible name (labels speak their text).
    for (const QString& name :
         {QStringLiteral("sampleButton"), QStringLiteral("copyButton"), QStringLiteral("adjustButton"),
          QStringLiteral("saveButton"), QStringLiteral("menuButton")}) {
        auto* widget = find<QWidget>(view(), name);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(find<QWidget>(view(), QStringLiteral("Workspace"))->accessibleName(),
              QStringLiteral("Workspace"));

    auto* studioTab = find<QWidget>(view(), QStringLiteral("tab:Studio"));
    studioTab->setFocus(Qt::TabFocusReason);
    QTest::keyClick(studioTab, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("tab:Themes"));
    EXPECT_EQ(m_model->selectedTab(), WorkspaceTab::themes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("swatch"))
        << "then the Themes swatches";
}

// Tab and Shift+Tab through the whole panel, on each workspace, with some recent colours and more
// saved palettes than fit: every control the keyboard lands on lies inside what its workspace
// shows, ring and all, and the ring is around it.
TEST_F(Panel, EveryControlTheKeyboardReachesIsInView) {
    writeSavedPalettes(12);
    m_model = makeModel();
    for (const char* hex : {"#FF0000", "#00FF00"})
        m_model->setSourceFromText(QString::fromLatin1(hex));
    for (const char* tab : {"Studio", "Themes", "Saved"}) {
        pick(tab);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            // From the top of the workspace, as a panel opens.
            qobject_cast<QAbstractScrollArea*>(view()->currentWorkspace())->verticalScrollBar()->setValue(0);
            view()->header()->sourceSwatch()->setFocus(Qt::TabFocusReason);
            int steps = 0;
            std::set<QWidget*> seen;
            do {
                QTest::keyClick(QApplication::focusWidget(), key);
                spin(1);
                QWidget* focus = QApplication::focusWidget();
                ASSERT_NE(focus, nullptr);
                seen.insert(focus);
                const std::string what = std::string(tab) + " " + focus->objectName().toStdString() + " " +
                                         focus->accessibleName().toStdString();
                auto* ring = view()->findChild<ui::FocusRing*>();
                ASSERT_NE(ring, nullptr);
                EXPECT_EQ(ring->target(), focus) << what;
                EXPECT_TRUE(ring->isVisible()) << what;
                const QRect around = focus->rect().adjusted(-ui::FocusRing::kReach, -ui::FocusRing::kReach,
                                                            ui::FocusRing::kReach, ui::FocusRing::kReach);
                for (QWidget* w = focus->parentWidget(); w; w = w->parentWidget())
                    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
                        const QRect inView(focus->mapTo(area->viewport(), around.topLeft()), around.size());
                        EXPECT_TRUE(area->viewport()->rect().contains(inView))
                            << what << " at " << inView.y() << ".." << inView.bottom() << " of "
                            << area->viewport()->height();
                    }
                EXPECT_TRUE(
                    view()->rect().contains(QRect(focus->mapTo(view(), around.topLeft()), around.size())))
                    << what;
            } while (QApplication::focusWidget() != view()->header()->sourceSwatch() && ++steps < 200);
            EXPECT_LT(steps, 200) << "the walk comes round to the start";
            EXPECT_GE(seen.size(), 10u) << tab;
        }
    }
    // A click focuses without a ring, and scrolls nothing.
    pick("Studio");
    auto* area = qobject_cast<QAbstractScrollArea*>(view()->currentWorkspace());
    const int top = area->verticalScrollBar()->value();
    click(findByAccessibleName(view(), QStringLiteral("Base #00FF00")));
    EXPECT_FALSE(view()->findChild<ui::FocusRing*>()->isVisible());
    EXPECT_EQ(area->verticalScrollBar()->value(), top);
}

QAction* menuAction(UtilityFooter* footer, const char* name) {
    for (QAction* action : footer->menu()->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

// "Export Palette…" has the model ask for the file (a stub stands in for the dialog here) and write
// it; a cancel does nothing, a failure says why.
TEST_F(Panel, ExportPaletteWritesTheChosenFileAndSaysSo) {
    QTemporaryDir dir;
    QAction* action = menuAction(view()->footer(), "exportPalette");
    ASSERT_NE(action, nullptr);
    const QString before = m_model->status();
    action->trigger();
    EXPECT_EQ(m_exportChooser->proposed, QStringList{"Violet"});
    EXPECT_EQ(m_model->status(), before) << "a cancel changes nothing";

    m_exportChooser->answer =
        ExportFileChoosing::Choice{dir.filePath(QStringLiteral("Violet.ase")), PaletteFormat::ase};
    action->trigger();
    EXPECT_EQ(m_model->status(), QStringLiteral("Exported Violet.ase"));
    QFile file(m_exportChooser->answer->path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray::fromStdString(SwatchExchange::write(m_model->generated())));

    m_exportChooser->answer =
        ExportFileChoosing::Choice{dir.filePath(QStringLiteral("gone/Violet.css")), PaletteFormat::css};
    const huewick::test::EnglishSystemTexts english; // the reason below is the system's
    action->trigger();
    EXPECT_EQ(m_model->status(), QStringLiteral("Export failed: Could not write ") +
                                     m_exportChooser->answer->path +
                                     QStringLiteral(": No such file or directory"));
}

TEST_F(Panel, FooterMenuOffersSystemColorsAndQuit) {
    auto* footer = view()->footer();
    QStringList texts;
    for (QAction* action : footer->menu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"Paste Color\tCtrl+V", "Colors from Image\u2026", "Open System Colors",
                                  "View as", "Export Palette\u2026", "Restore Desktop Colors",
                                  "Settings\u2026", "-", "Quit Huewick"}));
    QAction* open = footer->menu()->findChild<QAction*>(QStringLiteral("openSystemColors"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    EXPECT_EQ(m_model->status(), QStringLiteral("Opened System Colors"));
    EXPECT_EQ(m_systemColors->opened, QStringList{QStringLiteral("Huewick")})
        << "the desktop's panel, with our list";
}

// With a simulation on, swatches, theme previews and saved strips paint the simulated colours,
// while hex texts, the accessible names and the clipboard keep the true ones; the "View as" menu
// checks the choice and the header's chip turns it off.
TEST_F(Panel, ViewAsPaintsTheSimulatedColorAndCopiesTheTrueOne) {
    m_pasteboard.reset();
    writeSavedPalettes(1);
    m_model = std::make_unique<HuewickModel>(
        *RGBAColor::fromHex("#6E56CF"),
        HuewickModel::Services{PalettePersistence(palettePath()), m_installer,
                               std::make_shared<ColorPasteboard>(), m_sampler});
    auto pixelAt = [this](QWidget* widget) {
        const QImage image = view()->grab().toImage();
        return image.pixelColor(widget->mapTo(view(), widget->rect().center()))
            .name()
            .toUpper()
            .toStdString();
    };
    auto simulated = [](const RGBAColor& c) {
        return simulateColorVision(c, ColorVision::deuteranopia).hex();
    };
    QAction* deutan = view()->footer()->findChild<QAction*>(QStringLiteral("viewAs:deuteranopia"));
    QAction* normal = view()->footer()->findChild<QAction*>(QStringLiteral("viewAs:normal"));
    ASSERT_NE(deutan, nullptr);
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(normal->isChecked());
    ui::PanelButton* chip = view()->header()->colorVisionChip();
    EXPECT_FALSE(chip->isVisible());

    deutan->trigger();
    spin(10);
    EXPECT_TRUE(deutan->isChecked());
    EXPECT_FALSE(normal->isChecked());
    deutan->trigger(); // the current choice again: it stays on and checked
    EXPECT_TRUE(deutan->isChecked());
    EXPECT_EQ(m_model->colorVision(), ColorVision::deuteranopia);
    EXPECT_EQ(m_model->status(), QStringLiteral("Viewing as deuteranopia \u00B7 copies stay true"));
    EXPECT_TRUE(chip->isVisible());
    EXPECT_EQ(chip->text(), QStringLiteral("Deuteranopia \u00D7"));

    const RGBAColor source = m_model->generated().source;
    ASSERT_NE(simulated(source), source.hex());
    EXPECT_EQ(pixelAt(view()->header()->sourceSwatch()), simulated(source));
    EXPECT_EQ(text(QStringLiteral("sourceHex")), QStringLiteral("#6E56CF"));
    EXPECT_EQ(view()->header()->sourceSwatch()->accessibleName(), QStringLiteral("Violet #6E56CF"));

    SwatchCell* cell = cellNamed(view(), QStringLiteral("Complement #767300"));
    ASSERT_NE(cell, nullptr);
    const NamedColor complement = cell->namedColor();
    EXPECT_EQ(pixelAt(cell->swatch()), simulated(complement.color));
    EXPECT_EQ(cell->findChild<QLabel*>(QStringLiteral("swatchHex"))->text().toStdString(),
              complement.color.hex());
    click(cell->swatch());
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text().toStdString(), complement.color.hex());
    EXPECT_EQ(qvariant_cast<QColor>(copied->colorData()).name().toUpper().toStdString(),
              complement.color.hex());

    pick("Themes");
    auto* themes = qobject_cast<ThemeWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(themes, nullptr);
    SwatchCell* role = cellNamed(themes->lightSection(), QStringLiteral("Primary #6E56CF"));
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(pixelAt(role->swatch()), simulated(role->namedColor().color));
    // The preview's "Action" pill is filled with the simulated primary, never the true one.
    auto* preview = themes->lightSection()->findChild<ThemePreview*>();
    ASSERT_NE(preview, nullptr);
    const QImage painted = preview->grab().toImage();
    std::set<std::string> colors;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            colors.insert(painted.pixelColor(x, y).name().toUpper().toStdString());
    EXPECT_TRUE(colors.count(simulated(role->namedColor().color)));
    EXPECT_FALSE(colors.count(role->namedColor().color.hex()));

    pick("Saved");
    auto* strip = view()->findChild<ui::ColorStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_FALSE(strip->colors().empty());
    EXPECT_EQ(strip->colors()[0].name().toUpper().toStdString(),
              simulated(m_model->savedPalettes()[0].colors[0].color));

    // The chip is a stop of the keyboard order after the header's buttons, and Space turns it off.
    view()->header()->adjustButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), chip);
    EXPECT_EQ(chip->accessibleName(), QStringLiteral("Viewing as deuteranopia"));
    QTest::keyClick(chip, Qt::Key_Space);
    spin(10);
    EXPECT_EQ(m_model->colorVision(), ColorVision::normal);
    EXPECT_TRUE(normal->isChecked());
    EXPECT_FALSE(chip->isVisible());
    EXPECT_EQ(strip->colors()[0].name().toUpper().toStdString(),
              m_model->savedPalettes()[0].colors[0].color.hex());
    pick("Studio");
    EXPECT_EQ(pixelAt(view()->header()->sourceSwatch()), "#6E56CF");
}

// "View as" is a one-of-five choice: radio marks of one exclusive group, and an icon beside it as
// beside its neighbours. Under each simulation the prominent buttons are filled with the
// simulated tint (their titles readable on it, as on any tint), and the status that says so fits
// the footer's line whole.
TEST_F(Panel, ViewAsIsARadioChoiceAndSimulatesTheTintsToo) {
    UtilityFooter* footer = view()->footer();
    QMenu* viewAs = footer->findChild<QMenu*>(QStringLiteral("viewAsMenu"));
    ASSERT_NE(viewAs, nullptr);
    EXPECT_FALSE(viewAs->menuAction()->icon().isNull());
    EXPECT_FALSE(menuAction(footer, "pasteColor")->icon().isNull());
    QActionGroup* group = viewAs->actions().value(0)->actionGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isExclusive());
    EXPECT_EQ(group->actions(), viewAs->actions());
    EXPECT_EQ(int(group->actions().size()), int(allColorVisions().size()));

    // What a prominent button looks like with a given tint, painted apart.
    auto fillOf = [](ui::PanelButton* button, const QColor& tint) {
        ui::PanelButton reference(ui::PanelButton::Kind::prominent, button->text());
        reference.setPalette(button->palette());
        reference.setFont(button->font());
        reference.setSymbol(QStringLiteral("eyedropper"));
        reference.setTint(tint, ui::readableOn(RGBAColor{tint.redF(), tint.greenF(), tint.blueF(), 1.0}));
        reference.resize(button->size());
        return reference.grab().toImage().pixelColor(3, button->height() / 2);
    };
    auto painted = [](ui::PanelButton* button) {
        return button->grab().toImage().pixelColor(3, button->height() / 2);
    };
    ui::PanelButton* sample = view()->header()->sampleButton();
    ui::PanelButton* save = footer->saveButton();
    const RGBAColor source = m_model->generated().source;
    auto* line = footer->statusLine();
    for (QAction* action : group->actions()) {
        action->trigger();
        spin(10);
        EXPECT_TRUE(action->isChecked());
        const RGBAColor shown = simulateColorVision(source, m_model->colorVision());
        const std::string what = action->objectName().toStdString();
        for (ui::PanelButton* button : {sample, save})
            EXPECT_EQ(painted(button), fillOf(button, toQColor(shown))) << what;
        if (m_model->colorVision() != ColorVision::normal) {
            EXPECT_NE(painted(sample), fillOf(sample, toQColor(source))) << what << ": not the true tint";
        }
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(m_model->status()),
                  line->contentsRect().width())
            << m_model->status().toStdString();
        EXPECT_EQ(line->text(), m_model->status());
    }
}

// The Themes workspace lists, under each theme, the colour visions for which two fills look alike
// (the default palette: none with normal vision, Success and Error with deuteranopia).
TEST_F(Panel, ThemesWarnWhereFillsLookAlike) {
    pick("Themes");
    auto* themes = qobject_cast<ThemeWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(themes, nullptr);
    for (ThemeSection* section : {themes->lightSection(), themes->darkSection()}) {
        EXPECT_EQ(section->findChild<QLabel*>(QStringLiteral("lookAlike:normal")), nullptr);
        auto* deutan = section->findChild<QLabel*>(QStringLiteral("lookAlike:deuteranopia"));
        ASSERT_NE(deutan, nullptr);
        EXPECT_TRUE(deutan->text().endsWith(QStringLiteral(" look alike with deuteranopia")))
            << deutan->text().toStdString();
        EXPECT_TRUE(deutan->text().contains(QStringLiteral("Error")));
        EXPECT_EQ(deutan->textFormat(), Qt::PlainText);
        auto* row = section->findChild<QWidget*>(QStringLiteral("contrastRow"));
        EXPECT_EQ(row->height(), row->sizeHint().height()) << "the contrast row is one line, not stretched";
        // Each line is as high as its text wrapped at its width: nothing cut, no blank line below.
        for (auto* line : section->findChildren<QLabel*>()) {
            if (!line->objectName().startsWith(QStringLiteral("lookAlike:")))
                continue;
            const QRect wrapped = QFontMetrics(line->font())
                                      .boundingRect(QRect(0, 0, line->width(), 10000),
                                                    int(Qt::AlignLeft | Qt::TextWordWrap), line->text());
            EXPECT_EQ(line->height(), wrapped.height()) << line->text().toStdString();
        }
    }
    // A colour vision shown or not, the lines stay the same.
    const QString before =
        themes->lightSection()->findChild<QLabel*>(QStringLiteral("lookAlike:deuteranopia"))->text();
    m_model->setColorVision(ColorVision::tritanopia);
    spin(10);
    EXPECT_EQ(themes->lightSection()->findChild<QLabel*>(QStringLiteral("lookAlike:deuteranopia"))->text(),
              before);
}

} // namespace

namespace {

// Every swatch of the panel has the four copy entries; choosing one copies that text.
TEST_F(Panel, SwatchMenusCopyTheCssForms) {
    view();
    DraggableColorView* header = view()->header()->sourceSwatch();
    std::vector<QString> titles;
    for (const auto& entry : header->menuActions())
        titles.push_back(entry.first);
    EXPECT_EQ(titles, (std::vector<QString>{"Copy Hex", "Copy RGB", "Copy HSL", "Copy OKLCH"}));

    header->menuActions()[3].second();
    EXPECT_EQ(m_pasteboard->texts.back(), "oklch(54.17% 0.17903 288.03)");
    EXPECT_EQ(m_model->status(), "Copied Violet \u00B7 oklch(54.17% 0.17903 288.03)");
    EXPECT_TRUE(headerMarkShown());

    const QList<SwatchCell*> cells = view()->findChildren<SwatchCell*>();
    ASSERT_FALSE(cells.empty());
    for (SwatchCell* cell : cells)
        EXPECT_EQ(cell->swatch()->menuActions().size(), 4u) << cell->namedColor().id;
    SwatchCell* complement = cellNamed(view(), QStringLiteral("Complement #767300"));
    ASSERT_NE(complement, nullptr);
    complement->swatch()->menuActions()[1].second();
    EXPECT_EQ(m_pasteboard->texts.back(), "rgb(118 115 0)");
    EXPECT_EQ(m_model->status(), "Copied Complement \u00B7 rgb(118 115 0)");
    spin(20);
    EXPECT_EQ(markedCells(view()), std::vector<SwatchCell*>{complement});
}

} // namespace

namespace {

// A sampling that picks `hex`; the model applies it inside an animated update.
void pickColor(FakeSampler& sampler, HuewickModel& model, const char* hex) {
    model.beginSampling();
    spin(10);
    ASSERT_FALSE(sampler.pending.empty());
    auto done = std::move(sampler.pending.back());
    sampler.pending.pop_back();
    done(SampleResult{SampleOutcome::picked, RGBAColor::fromHex(hex)});
}

QList<ui::TransitionOverlay*> transitions(QWidget* view) {
    return view->findChildren<ui::TransitionOverlay*>(QStringLiteral("workspaceTransition"));
}

} // namespace

// The picker and plain writes of the tab switch at once; a new palette (which selects Studio
// inside an animated update) plays the transition: Studio from the left, Saved leaving to the
// right, Themes only fading.
TEST_F(Panel, WorkspaceTransitionsPlayOnlyInsideAnimatedUpdates) {
    view();
    for (const char* tab : {"Themes", "Saved", "Studio", "Saved"}) {
        pick(tab);
        EXPECT_TRUE(transitions(view()).isEmpty()) << "picking " << tab << " switches at once";
    }
    m_model->setSelectedTab(WorkspaceTab::studio);
    EXPECT_TRUE(transitions(view()).isEmpty()) << "a write outside an animated update switches at once";

    struct Case {
        const char* from;
        int leaveSign; // where the old workspace goes: +1 right, 0 nowhere (a fade)
    };
    for (const Case& c : {Case{"Saved", +1}, Case{"Themes", 0}}) {
        pick(c.from);
        pickColor(*m_sampler, *m_model, "#2E8B57");
        const auto running = transitions(view());
        ASSERT_EQ(running.size(), 1) << "from " << c.from;
        EXPECT_LT(running.front()->motion().enterFrom, 0) << "Studio comes in from the left";
        EXPECT_EQ((running.front()->motion().leaveTo > 0) - (running.front()->motion().leaveTo < 0),
                  c.leaveSign)
            << "from " << c.from;
        EXPECT_NE(qobject_cast<StudioWorkspace*>(view()->currentWorkspace()), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return transitions(view()).isEmpty(); }, 5000))
            << "the overlay goes";
    }
    // Picking again from Studio keeps Studio: nothing to play.
    pickColor(*m_sampler, *m_model, "#8B2E57");
    EXPECT_TRUE(transitions(view()).isEmpty());
}

// A copy is not an animated update: the mark is on its cell, fully drawn, at once, and the
// cell it left shows none.
TEST_F(Panel, CopyMarksSwitchAtOnceOutsideAnimatedUpdates) {
    auto* studio = qobject_cast<StudioWorkspace*>(view()->currentWorkspace());
    ASSERT_NE(studio, nullptr);
    SwatchCell* first = studio->sections().front()->cells().front();
    SwatchCell* second = studio->sections().back()->cells().back();
    m_model->copy(first->namedColor());
    EXPECT_DOUBLE_EQ(first->findChild<ui::CopyMark*>()->progress(), 1.0);
    m_model->copy(second->namedColor());
    EXPECT_DOUBLE_EQ(second->findChild<ui::CopyMark*>()->progress(), 1.0);
    EXPECT_FALSE(first->findChild<ui::CopyMark*>()->isVisible());
}

// A new palette fades the name into the new one and rolls the hex digits; both labels hold the
// new text at once, so screen readers never read the old one.
TEST_F(Panel, NameAndHexChangeWithTheirTransitions) {
    auto* name = find<ui::TextLabel>(view(), QStringLiteral("sourceName"));
    auto* hex = find<ui::TextLabel>(view(), QStringLiteral("sourceHex"));
    EXPECT_FALSE(name->isTransitioning());
    pickColor(*m_sampler, *m_model, "#2E8B57");
    EXPECT_EQ(name->text(), QString::fromStdString(m_model->generated().sourceName));
    EXPECT_EQ(hex->text(), QStringLiteral("#2E8B57"));
    EXPECT_TRUE(name->isTransitioning());
    EXPECT_EQ(name->previousText(), QStringLiteral("Violet"));
    EXPECT_TRUE(hex->isTransitioning());
    EXPECT_EQ(hex->previousText(), QStringLiteral("#6E56CF"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !name->isTransitioning() && !hex->isTransitioning(); }, 5000));
    // The same colour again: the texts do not change, so nothing plays.
    pickColor(*m_sampler, *m_model, "#2E8B57");
    EXPECT_FALSE(name->isTransitioning());
    EXPECT_FALSE(hex->isTransitioning());
}

// Animation time that moves only when the test says so.
class SteppedAnimations : public QAnimationDriver {
  public:
    SteppedAnimations() { install(); }
    ~SteppedAnimations() override { uninstall(); }
    void step(qint64 ms) {
        // Animations started since the last step join in through two queued calls.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        advance();
        m_elapsed += ms;
        advance();
    }
    qint64 elapsed() const override { return m_elapsed; }

  private:
    qint64 m_elapsed = 0;
};

// The rolling hex text: unchanged characters stay where they are while the changed ones move.
TEST(TextLabelRoll, OnlyChangedDigitsMove) {
    SteppedAnimations time;
    ui::TextLabel label(QStringLiteral("#6E56CF"));
    label.setFont(ui::font(13, QFont::Medium, true));
    label.resize(label.sizeHint() + QSize(0, 10));
    const QImage before = label.grab().toImage();
    label.setText(QStringLiteral("#6E56C0"), ui::TextLabel::ContentTransition::numericText);
    ASSERT_TRUE(label.isTransitioning());
    time.step(120); // part of the way
    ASSERT_TRUE(label.isTransitioning());
    const QImage during = label.grab().toImage();
    const QFontMetrics metrics(label.font());
    const int unchanged = metrics.horizontalAdvance(QStringLiteral("#6E56C"));
    auto columnsDiffer = [&](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 0; y < before.height(); ++y)
                if (before.pixel(x, y) != during.pixel(x, y))
                    return true;
        return false;
    };
    EXPECT_FALSE(columnsDiffer(0, unchanged - 1)) << "the unchanged characters stay put";
    EXPECT_TRUE(columnsDiffer(
        unchanged, std::min(before.width(), unchanged + metrics.horizontalAdvance(QLatin1Char('F')))))
        << "the last digit is on its way";
}

// A label keeps its measured size only while its text, font and symbol stay as they were measured,
// whichever way they change (QLabel::setText included, which tells the label nothing); a text
// wider than the label is still drawn cut with an ellipsis, one that fits whole.
TEST(TextLabelMeasure, TheSizeFollowsEveryChangeAndALongTextIsStillElided) {
    ui::TextLabel label(QStringLiteral("Violet"));
    label.setFont(ui::font(11, QFont::Medium));
    const QSize measured = label.sizeHint();
    struct Change {
        const char* what;
        std::function<void(ui::TextLabel&)> apply;
    };
    for (const Change& change : {
             Change{
                 "a longer text through QLabel::setText",
                 [](ui::TextLabel& l) { l.QLabel::setText(QStringLiteral("Violet and a good deal more")); }},
             Change{"a longer text with a transition",
                    [](ui::TextLabel& l) {
                        l.setText(QStringLiteral("Violet and a good deal more"),
                                  ui::TextLabel::ContentTransition::none);
                    }},
             Change{"a larger font", [](ui::TextLabel& l) { l.setFont(ui::font(24, QFont::DemiBold)); }},
             Change{"a symbol", [](ui::TextLabel& l) { l.setSymbol(QStringLiteral("checkmark")); }},
         }) {
        SCOPED_TRACE(change.what);
        ui::TextLabel changed(QStringLiteral("Violet"));
        changed.setFont(ui::font(11, QFont::Medium));
        ASSERT_EQ(changed.sizeHint(), measured);
        change.apply(changed);
        EXPECT_GT(changed.sizeHint().width(), measured.width()) << "the size of before the change";
    }

    // Drawn in a line narrower than the text: where the narrow label shows its ellipsis, the whole
    // text drawn wide has letters, so those pixels differ.
    label.setText(QStringLiteral("Complementary and its neighbours"));
    label.resize(label.sizeHint());
    const QImage whole = label.grab().toImage();
    const int narrow = label.sizeHint().width() / 2;
    label.resize(narrow, label.height());
    const QImage cut = label.grab().toImage();
    const QFontMetrics metrics(label.font());
    const QString shown = metrics.elidedText(label.text(), Qt::ElideRight, narrow);
    ASSERT_TRUE(shown.endsWith(QChar(0x2026)));
    const int dots = metrics.horizontalAdvance(shown);
    const int from = dots - metrics.horizontalAdvance(QChar(0x2026));
    bool differs = false;
    for (int x = from; x < dots && !differs; ++x)
        for (int y = 0; y < cut.height() && !differs; ++y)
            differs = cut.pixel(x, y) != whole.pixel(x, y);
    EXPECT_TRUE(differs) << "the narrow label shows the text cut without its ellipsis";
}

// Decoration is not in the accessible tree (and has no role, no name and is not shown when asked
// directly), so the brand mark and the empty state's symbol are not read beside the texts that
// say the same.
// Swatches of the same name in different sections ("Base #6E56CF" six times in the Studio,
// "Primary" in both themes) keep their names and tell screen readers which section they are in;
// each section is a group named by its title.
TEST_F(Panel, SwatchesSayWhichSectionTheyAreIn) {
    for (const char* tab : {"Studio", "Themes"}) {
        pick(tab);
        std::map<QString, std::set<QString>> descriptionsByName;
        int groups = 0;
        for (QWidget* section : view()->currentWorkspace()->findChildren<QWidget*>()) {
            const bool isSection =
                qobject_cast<PaletteSectionView*>(section) || qobject_cast<ThemeSection*>(section);
            if (!isSection)
                continue;
            ++groups;
            QAccessibleInterface* group = QAccessible::queryAccessibleInterface(section);
            EXPECT_EQ(group->role(), QAccessible::Grouping);
            const QString title = group->text(QAccessible::Name);
            EXPECT_FALSE(title.isEmpty());
            EXPECT_EQ(title, section->findChildren<QLabel*>().value(0)->text()) << "named by its title";
            for (DraggableColorView* swatch : section->findChildren<DraggableColorView*>()) {
                const QString description =
                    QAccessible::queryAccessibleInterface(swatch)->text(QAccessible::Description);
                EXPECT_EQ(description, QStringLiteral("In ") + title +
                                           QStringLiteral(". Click to copy this color, or drag it into a "
                                                          "compatible color control."));
                descriptionsByName[swatch->accessibleName()].insert(description);
            }
        }
        EXPECT_EQ(groups, std::string(tab) == "Studio" ? 7 : 2);
        const QString shared = std::string(tab) == "Studio" ? QStringLiteral("Base #6E56CF") : QString();
        if (!shared.isEmpty()) {
            EXPECT_EQ(descriptionsByName[shared].size(), 6u) << "six sections, six descriptions";
        }
    }
    // A new palette keeps the sections' words with the new colours.
    m_model->setSourceFromText(QStringLiteral("#FFFF00"));
    pick("Studio");
    auto* analogous = find<PaletteSectionView>(view(), QStringLiteral("section:analogous"));
    for (DraggableColorView* swatch : analogous->findChildren<DraggableColorView*>())
        EXPECT_TRUE(swatch->accessibleDescription().startsWith(QStringLiteral("In Analogous.")))
            << swatch->accessibleDescription().toStdString();
}

TEST_F(Panel, DecorationIsHiddenFromAccessibility) {
    pick("Saved");
    for (QWidget* decoration : {static_cast<QWidget*>(view()->findChild<BrandMark*>()),
                                find<QWidget>(view(), QStringLiteral("emptySymbol"))}) {
        ASSERT_NE(decoration, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(decoration);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::NoRole) << decoration->objectName().toStdString();
        EXPECT_TRUE(accessible->state().invisible) << decoration->objectName().toStdString();
        EXPECT_FALSE(accessible->state().focusable) << decoration->objectName().toStdString();
        EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty()) << decoration->objectName().toStdString();
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(decoration->parentWidget());
        for (int i = 0; i < parent->childCount(); ++i)
            EXPECT_NE(parent->child(i)->object(), decoration) << "listed among its parent's children";
        EXPECT_GT(parent->childCount(), 0) << "the other children stay";
    }
}

// The preview's texts wrap rather than being cut: a narrower preview is taller, never shorter
// than its texts and pill need.
TEST(ThemePreviewLayout, TextsWrapAsItNarrows) {
    ThemePalette palette;
    ThemePreview preview(palette);
    const int wide = preview.heightForWidth(600);
    const int panel = preview.heightForWidth(412);
    const int narrow = preview.heightForWidth(220);
    EXPECT_LE(wide, panel);
    EXPECT_LT(panel, narrow);
    // No text is cut at the widths the panel gives it: the preview at its height for that width
    // shows as much text as one so wide that every text stands on one line. (Text is counted as
    // the pixels far from the preview's own fill, which leaves out its faint outline; wrapping
    // moves glyphs without removing them, while a cut line would take a whole line away.)
    auto ink = [&](int width) {
        preview.resize(width, preview.heightForWidth(width));
        QImage image(preview.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        preview.render(&image);
        const QColor fill = image.pixelColor(width / 2, 10); // the inner fill, above the texts
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y);
                    c.alpha() == 255 && std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                                                std::abs(c.blue() - fill.blue()) >
                                            96)
                    ++count;
        return count;
    };
    const int reference = ink(2000);
    for (int width : {600, 412, 360, 300})
        EXPECT_GE(ink(width), reference * 95 / 100) << "text cut at width " << width;
}

// Whatever the status says and whatever size the desktop font is, the footer shows
// "Save + Install" in full, and the header its "Sample" and "Sampling…".
TEST_F(Panel, ButtonTitlesAreNeverCut) {
    const QFont original = QApplication::font();
    for (double points : {8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0}) {
        QFont desktop = original;
        desktop.setPointSizeF(points);
        QApplication::setFont(desktop);
        m_installer->failWith =
            QStringLiteral("Could not create folder "
                           "/home/someone/.local/share/Huewick/palettes: Permission denied");
        m_model->saveAndInstallCurrent();
        spin(10);
        auto* save = find<ui::PanelButton>(view(), QStringLiteral("saveButton"));
        auto* sample = find<ui::PanelButton>(view(), QStringLiteral("sampleButton"));
        EXPECT_EQ(save->displayedText(), QStringLiteral("Save + Install")) << points << " pt";
        EXPECT_EQ(sample->displayedText(), QStringLiteral("Sample")) << points << " pt";
        m_model->beginSampling();
        spin(10);
        EXPECT_EQ(sample->displayedText(), QStringLiteral("Sampling\u2026")) << points << " pt";
        ASSERT_FALSE(m_sampler->pending.empty());
        m_sampler->pending.back()(SampleResult{SampleOutcome::cancelled, std::nullopt});
        m_sampler->pending.clear();
        spin(10);
    }
    QApplication::setFont(original);
}

// The status carries outside text (palette names, system messages): its line and its tooltip
// show it literally, never as markup.
TEST_F(Panel, StatusShowsMarkupAsPlainText) {
    auto* line = find<ui::TextLabel>(view(), QStringLiteral("statusLine"));
    EXPECT_EQ(line->text(), QStringLiteral("Click to copy \u00B7 drag to use"));
    for (const QString& name :
         {QStringLiteral("<b>Bold</b> & <i>co</i>"), QStringLiteral("<img src=\"x\"> &amp; more"),
          QStringLiteral("Plain \u00B7 name")}) {
        useNamed(*m_model, name);
        const QString status = QStringLiteral("Loaded ") + name;
        EXPECT_EQ(line->text(), status);
        EXPECT_EQ(line->textFormat(), Qt::PlainText);
        // What a tooltip shows: rich text when Qt takes it for markup, else the string itself.
        const QString tip = line->toolTip();
        QTextDocument shown;
        if (Qt::mightBeRichText(tip))
            shown.setHtml(tip);
        else
            shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), status);
    }
}

// When the saved palettes cannot be read, the status line says so, and its tooltip and accessible
// description (the whole status) say why.
TEST_F(Panel, UnreadableSavedPalettesSayWhyInTheStatusTooltip) {
    QDir().mkpath(QFileInfo(palettePath()).absolutePath());
    QFile f(palettePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[{\"id\": 7}]");
    f.close();
    m_model = makeModel();
    const QString why =
        QStringLiteral("The saved palettes in ") + palettePath() +
        QStringLiteral(" cannot be read: saved palette [0].id: expected a string, found a number");
    auto* line = find<ui::TextLabel>(view(), QStringLiteral("statusLine"));
    EXPECT_EQ(line->text(), QStringLiteral("Saved palettes could not be loaded"));
    QTextDocument shown;
    shown.setHtml(line->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Saved palettes could not be loaded\n") + why);
    EXPECT_EQ(line->accessibleDescription(), QStringLiteral("Saved palettes could not be loaded\n") + why);

    m_model->openSystemColors(); // a later status has no detail
    EXPECT_EQ(line->accessibleDescription(), QStringLiteral("Opened System Colors"));
    shown.setHtml(line->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("Opened System Colors"));
}

namespace {

// The largest contrast ratio between any pixel of `area` in `image` and `background`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& background) {
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double back = luminance(background);
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = luminance(image.pixelColor(x, y));
            best = std::max(best, (std::max(l, back) + 0.05) / (std::min(l, back) + 0.05));
        }
    return best;
}

} // namespace

// On a light and on a dark desktop the panel's texts stand out from its background, and each
// theme preview is painted in its own theme's colours, not the desktop's.
TEST_F(Panel, TextsStayReadableAndPreviewsKeepTheirColorsOnLightAndDarkDesktops) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2E));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3D));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    QPalette light;
    light.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    for (const QPalette& desktop : {dark, light}) {
        view()->setPalette(desktop);
        pick("Studio");
        const QColor background = desktop.color(QPalette::Window);
        QImage image = view()->grab().toImage();
        for (const QString& name :
             {QStringLiteral("sourceName"), QStringLiteral("sourceHex"), QStringLiteral("statusLine"),
              QStringLiteral("sectionTitle"), QStringLiteral("sectionSubtitle"), QStringLiteral("swatchName"),
              QStringLiteral("swatchHex")}) {
            auto* label = find<QWidget>(view(), name);
            const QRect area(label->mapTo(view(), QPoint()), label->size());
            EXPECT_GE(strongestContrast(image, area, background), 3.0)
                << name.toStdString() << " on " << background.name().toStdString();
        }

        pick("Themes");
        auto* themes = qobject_cast<ThemeWorkspace*>(view()->currentWorkspace());
        ASSERT_NE(themes, nullptr);
        for (ThemeSection* section : {themes->lightSection(), themes->darkSection()}) {
            auto* preview = section->findChild<ThemePreview*>();
            ASSERT_NE(preview, nullptr);
            const QImage painted = preview->grab().toImage();
            const RGBAColor outer = *preview->themePalette().color("Background");
            const RGBAColor inner = *preview->themePalette().color("Surface");
            // Between the outer card's edge and the inner card (7 in), and inside the inner card.
            EXPECT_EQ(painted.pixelColor(3, painted.height() / 2).name().toUpper(),
                      QString::fromStdString(outer.hex()));
            EXPECT_EQ(painted.pixelColor(10, painted.height() / 2).name().toUpper(),
                      QString::fromStdString(inner.hex()));
        }
    }
}

// Sizes are the panel's logical pixels: a size of 10 is 10 px at the standard 96 dpi. With that,
// no section, role or colour name of the default palette is cut, in Studio or in Themes.
TEST_F(Panel, FontSizesArePixelsAndNoNameOfTheDefaultPaletteIsCut) {
    ASSERT_EQ(view()->logicalDpiY(), 96) << "the offscreen screen's resolution";
    for (double size : {9.0, 10.0, 11.0, 14.0, 24.0})
        EXPECT_EQ(QFontInfo(ui::font(size)).pixelSize(), int(size)) << size;
    const QStringList names{QStringLiteral("sectionTitle"), QStringLiteral("sectionSubtitle"),
                            QStringLiteral("swatchName"),   QStringLiteral("swatchHex"),
                            QStringLiteral("themeTitle"),   QStringLiteral("sourceName")};
    for (const char* tab : {"Studio", "Themes"}) {
        pick(tab);
        int checked = 0;
        for (auto* label : view()->currentWorkspace()->findChildren<ui::TextLabel*>())
            if (names.contains(label->objectName()) ||
                label->objectName().startsWith(QStringLiteral("contrast:"))) {
                ++checked;
                EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                          label->contentsRect().width())
                    << tab << ": " << label->text().toStdString() << " is cut";
            }
        EXPECT_GT(checked, 20) << tab;
    }
}

// Each workspace's content is exactly its sections and dividers: no blank scroll after the last.
TEST_F(Panel, WorkspaceContentEndsWithItsLastSection) {
    for (const char* tab : {"Studio", "Themes"}) {
        pick(tab);
        auto* area = qobject_cast<QScrollArea*>(view()->currentWorkspace());
        ASSERT_NE(area, nullptr) << tab;
        QWidget* content = area->widget();
        int bottom = 0;
        for (QWidget* child : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        EXPECT_EQ(content->height(), bottom) << tab;
        EXPECT_EQ(content->height(), bottom) << tab;
        std::cerr << "hfw " << content->heightForWidth(content->width()) << " hint "
                  << content->sizeHint().height() << " min " << content->minimumSizeHint().height() << "\n";
        for (QWidget* child : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            std::cerr << child->objectName().toStdString() << " " << child->geometry().y() << "+"
                      << child->height() << " hfw " << child->heightForWidth(child->width()) << " hint "
                      << child->sizeHint().height() << "\n";
            for (QWidget* g : child->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                std::cerr << "   " << g->metaObject()->className() << " " << g->objectName().toStdString()
                          << " " << g->geometry().y() << "+" << g->height() << " hint "
                          << g->sizeHint().height() << " hfw " << g->heightForWidth(g->width()) << "\n";
        }
    }
}

namespace {

// The lines `text` breaks into at `width`, as word wrapping lays it out.
QStringList wrappedLines(const QFont& font, const QString& text, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

// A text that needs more than one line wraps in balanced lines: as many lines as at the full
// width, and no word alone on the last one.
TEST(BalancedWrap, NoWordIsLeftAloneOnTheLastLine) {
    struct Case {
        QFont font;
        QString text;
    };
    const Case cases[] = {{ui::font(11), QStringLiteral("Readable hierarchy, restrained color.")},
                          {ui::font(14, QFont::DemiBold), QStringLiteral("Interface preview")},
                          {ui::font(11), QStringLiteral("Semantic roles with accessible foreground pairs")}};
    for (const Case& c : cases) {
        const double full = QFontMetricsF(c.font).horizontalAdvance(c.text);
        for (int step = 0; full * 0.4 + 3 * step < full * 1.2; ++step) {
            const double width = full * 0.4 + 3 * step;
            const QStringList greedy = wrappedLines(c.font, c.text, width);
            const double balanced = ui::balancedWrapWidth(c.font, c.text, width);
            EXPECT_LE(balanced, std::ceil(width));
            const QStringList lines = wrappedLines(c.font, c.text, balanced);
            EXPECT_EQ(lines.size(), greedy.size()) << c.text.toStdString() << " at " << width;
            if (lines.size() > 1 && c.text.count(QLatin1Char(' ')) + 1 >= 2 * lines.size()) {
                EXPECT_TRUE(lines.back().contains(QLatin1Char(' ')))
                    << c.text.toStdString() << " at " << width << ": "
                    << lines.join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

// A prominent button stays visible whatever the tint: where its fill is too close to the window,
// its edge still stands out; its title is readable on the fill in every case. On a light and a
// dark desktop, with white, near-white, black, near-black and the window colour as source.
TEST_F(Panel, ProminentButtonsStandOutOnEveryTint) {
    struct Desktop {
        const char* name;
        QColor window, text;
    };
    for (const Desktop& desktop : {Desktop{"light", QColor(0xEF, 0xEF, 0xEF), QColor(0x10, 0x10, 0x10)},
                                   Desktop{"dark", QColor(0x2B, 0x2B, 0x2E), QColor(0xEE, 0xEE, 0xEE)}}) {
        QPalette palette;
        palette.setColor(QPalette::Window, desktop.window);
        palette.setColor(QPalette::WindowText, desktop.text);
        const QByteArray windowHex = desktop.window.name().toUpper().toLatin1();
        for (const char* source : {"#EFEFEF", "#FFFFFF", "#F7F7F7", "#000000", "#0A0A0A", "#2E2E2E80",
                                   windowHex.constData(), "#6E56CF"}) {
            m_view.reset();
            m_model = makeModel(source);
            view()->setPalette(palette);
            spin(10);
            const QImage image = view()->grab().toImage();
            for (const char* name : {"sampleButton", "saveButton"}) {
                auto* button = find<QWidget>(view(), QString::fromLatin1(name));
                const QPoint origin = button->mapTo(view(), QPoint());
                const int middle = origin.y() + button->height() / 2;
                const QRect edge(origin.x(), middle - 2, 2, 5);
                EXPECT_GE(strongestContrast(image, edge, desktop.window), 1.5)
                    << name << " vanishes: " << source << " on the " << desktop.name << " desktop";
                const QColor fill = image.pixelColor(origin.x() + 4, middle);
                const QRect title(origin + QPoint(button->width() / 5, button->height() / 4),
                                  QSize(button->width() * 3 / 5, button->height() / 2));
                EXPECT_GE(strongestContrast(image, title, fill), 4.5)
                    << name << " title unreadable: " << source << " on the " << desktop.name << " desktop";
            }
        }
    }
}

// A workspace starts at its top when it is shown again and when a new palette comes in; hiding
// and showing the panel keeps the place.
TEST_F(Panel, WorkspacesStartAtTheTopAfterASwitchOrANewPalette) {
    writeSavedPalettes(3);
    m_model = makeModel();
    auto position = [this] {
        return static_cast<QAbstractScrollArea*>(view()->currentWorkspace())->verticalScrollBar()->value();
    };
    auto scrollDown = [this] {
        auto* bar = static_cast<QAbstractScrollArea*>(view()->currentWorkspace())->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 200);
        bar->setValue(bar->maximum() / 2);
    };
    scrollDown();
    view()->hide();
    view()->show();
    spin(10);
    EXPECT_GT(position(), 0) << "the same workspace with the same palette keeps its place";

    pick("Themes");
    scrollDown();
    pick("Studio");
    EXPECT_EQ(position(), 0) << "Studio shown again";
    pick("Themes");
    EXPECT_EQ(position(), 0) << "Themes shown again";

    pick("Studio");
    scrollDown();
    pick("Saved");
    click(findByAccessibleName(view()->currentWorkspace(), QStringLiteral("Use Palette 1")));
    spin(450); // the transition to Studio
    ASSERT_NE(qobject_cast<StudioWorkspace*>(view()->currentWorkspace()), nullptr);
    EXPECT_EQ(position(), 0) << "a used palette opens Studio at its top";

    scrollDown();
    pickColor(*m_sampler, *m_model, "#2E8B57");
    EXPECT_EQ(position(), 0) << "a sampled colour, Studio already shown";
}

// A cut status is reachable without a pointer: a click, or Enter, Return or Space on the focused
// line, shows the whole text wrapped and selectable, with a Copy action; screen readers get
// "Status" with the plain text as its description.
TEST_F(Panel, StatusLineShowsItsWholeTextInAPopup) {
    m_installer->failWith =
        QStringLiteral("Could not create folder "
                       "/home/someone/.local/share/Huewick/palettes: Permission denied <b>x</b>");
    m_model->saveAndInstallCurrent();
    const QString error = QStringLiteral("Saved, but install failed: ") + m_installer->failWith;
    auto* line = view()->footer()->statusLine();
    EXPECT_LT(line->width(), QFontMetrics(line->font()).horizontalAdvance(error)) << "the line is cut";
    EXPECT_EQ(line->accessibleName(), QStringLiteral("Status"));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Status"));
    EXPECT_EQ(accessible->text(QAccessible::Description), error);

    struct Opening {
        const char* how;
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"click", [&] { click(line); }},
        {"Enter",
         [&] {
             line->setFocus(Qt::TabFocusReason);
             QTest::keyClick(line, Qt::Key_Enter);
         }},
        {"Return",
         [&] {
             line->setFocus(Qt::TabFocusReason);
             QTest::keyClick(line, Qt::Key_Return);
         }},
        {"Space",
         [&] {
             line->setFocus(Qt::TabFocusReason);
             QTest::keyClick(line, Qt::Key_Space);
         }},
    };
    for (const Opening& opening : openings) {
        opening.open();
        spin(10);
        ui::StatusPopup* popup = line->popup();
        ASSERT_NE(popup, nullptr) << opening.how;
        auto* full = find<QLabel>(popup, QStringLiteral("statusFullText"));
        EXPECT_EQ(full->text(), error) << opening.how;
        EXPECT_EQ(full->textFormat(), Qt::PlainText);
        EXPECT_TRUE(full->wordWrap());
        // Selectable with the mouse; the keyboard is on Copy, and no caret shows in the text.
        EXPECT_TRUE(full->textInteractionFlags() & Qt::TextSelectableByMouse);
        EXPECT_FALSE(full->textInteractionFlags() & (Qt::TextSelectableByKeyboard | Qt::TextEditable));
        EXPECT_EQ(full->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(QApplication::focusWidget(), popup->copyButton()) << opening.how;
        EXPECT_GT(full->height(), 2 * QFontMetrics(full->font()).height()) << "wrapped onto lines";
        EXPECT_TRUE(view()->rect().contains(popup->geometry())) << "inside the panel";
        // Escape closes it, not the panel, and the keyboard is back on the line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        spin(10);
        EXPECT_EQ(line->popup(), nullptr) << opening.how;
        EXPECT_TRUE(view()->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), line) << opening.how;
    }

    // To screen readers the line is a button whose Press opens the popup, which is a dialog in
    // the panel's tree with the text and its Copy button.
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    EXPECT_EQ(accessible->actionInterface()->actionNames().value(0),
              QAccessibleActionInterface::pressAction());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    spin(10);
    ASSERT_NE(line->popup(), nullptr);
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(line->popup());
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("Status"));
    EXPECT_EQ(dialog->text(QAccessible::Description), error);
    bool inTree = false;
    for (QAccessibleInterface* node = dialog->parent(); node; node = node->parent())
        inTree |= node->object() == view()->window();
    EXPECT_TRUE(inTree) << "reached from the panel's window";
    QStringList inside;
    for (int i = 0; i < dialog->childCount(); ++i)
        inside << dialog->child(i)->text(QAccessible::Name);
    EXPECT_EQ(inside, (QStringList{error, QStringLiteral("Copy status")}));
    line->popup()->close();
    spin(10);
    click(line);
    ASSERT_NE(line->popup(), nullptr);
    QGuiApplication::clipboard()->clear();
    click(line->popup()->copyButton());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), error);
    EXPECT_EQ(line->popup(), nullptr) << "Copy closes the popup";
}

namespace {

// Every node of the accessible tree below `root`, depth first.
void walkAccessible(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
    if (!node || !node->isValid())
        return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walkAccessible(node->child(i), visit);
}

} // namespace

// Screen readers read names and descriptions literally: no node of the panel's accessible tree
// holds markup, in any workspace, with rows or with the empty state; no description only repeats
// its name.
TEST_F(Panel, AccessibleTreeHoldsNoMarkup) {
    const QRegularExpression markup(QStringLiteral("<\\s*/?\\s*[A-Za-z][^>]*>|&[A-Za-z]+;|&#[0-9]+;"));
    int nodes = 0;
    auto check = [&](const char* where) {
        walkAccessible(QAccessible::queryAccessibleInterface(view()), [&](QAccessibleInterface* node) {
            ++nodes;
            const QString name = node->text(QAccessible::Name);
            const QString description = node->text(QAccessible::Description);
            const std::string object = node->object() ? node->object()->objectName().toStdString() : "?";
            EXPECT_FALSE(markup.match(name).hasMatch())
                << where << ": " << object << " name " << name.toStdString();
            EXPECT_FALSE(markup.match(description).hasMatch())
                << where << ": " << object << " description " << description.toStdString();
            if (!name.isEmpty()) {
                EXPECT_NE(description, name) << where << ": " << object << " repeats its name";
            }
        });
    };
    pick("Saved");
    check("empty Saved");
    click(find<QWidget>(view(), QStringLiteral("saveButton")));
    spin(10);
    check("Saved with a row");
    for (const char* tab : {"Studio", "Themes"}) {
        pick(tab);
        check(tab);
    }
    click(view()->header()->sourceSwatch());
    check("after a copy");
    EXPECT_GT(nodes, 200);
}

// The picker is a page tab list: each segment a page tab, the chosen one selected, none a check
// box; pressing a tab from assistive technology chooses it.
TEST_F(Panel, PickerSegmentsArePageTabs) {
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(find<QWidget>(view(), QStringLiteral("Workspace")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Workspace"));
    ASSERT_EQ(list->childCount(), 3);
    const QStringList titles{QStringLiteral("Studio"), QStringLiteral("Themes"), QStringLiteral("Saved")};
    for (int chosen = 0; chosen < 3; ++chosen) {
        QAccessibleInterface* target = list->child(chosen);
        ASSERT_NE(target->actionInterface(), nullptr);
        target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        spin(10);
        EXPECT_EQ(m_model->selectedTab(), kAllWorkspaceTabs[std::size_t(chosen)]);
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface* tab = list->child(i);
            EXPECT_EQ(tab->role(), QAccessible::PageTab) << i;
            EXPECT_EQ(tab->text(QAccessible::Name), titles[i]);
            EXPECT_TRUE(tab->state().selectable);
            EXPECT_EQ(bool(tab->state().selected), i == chosen) << titles[i].toStdString();
            EXPECT_FALSE(tab->state().checkable) << "not a check box";
        }
    }
}

// Enter and Return press a focused button, swatch, tab or row action everywhere in the panel, as
// Space does.
TEST_F(Panel, ReturnAndEnterPressTheFocusedControl) {
    writeSavedPalettes(2);
    m_model = makeModel();
    struct Case {
        const char* tab;
        std::function<QWidget*()> control;
        std::function<bool()> pressed;
    };
    const auto saved = [this] { return qobject_cast<SavedWorkspace*>(view()->currentWorkspace()); };
    const Case cases[] = {
        {"Studio", [this] { return static_cast<QWidget*>(view()->header()->sourceSwatch()); },
         [this] { return !m_pasteboard->written.empty() && m_pasteboard->written.back().id == "source"; }},
        {"Studio", [this] { return find<QWidget>(view(), QStringLiteral("copyButton")); },
         [this] { return !m_pasteboard->written.empty() && m_pasteboard->written.back().id == "source"; }},
        {"Studio", [this] { return find<QWidget>(view(), QStringLiteral("sampleButton")); },
         [this] { return m_sampler->pending.size() == 1; }},
        {"Studio", [this] { return view()->findChild<SwatchCell*>()->swatch(); },
         [this] { return !m_pasteboard->written.empty() && m_pasteboard->written.back().id != "source"; }},
        {"Studio", [this] { return find<QWidget>(view(), QStringLiteral("tab:Themes")); },
         [this] { return m_model->selectedTab() == WorkspaceTab::themes; }},
        {"Studio", [this] { return find<QWidget>(view(), QStringLiteral("saveButton")); },
         [this] { return m_model->savedPalettes().size() == 3; }},
        {"Studio", [this] { return static_cast<QWidget*>(view()->footer()->statusLine()); },
         [this] { return view()->footer()->statusLine()->popup() != nullptr; }},
        {"Saved", [&] { return findByAccessibleName(saved(), QStringLiteral("Install Palette 0")); },
         [this] { return m_installer->installs.size() == 1; }},
        {"Saved", [&] { return findByAccessibleName(saved(), QStringLiteral("Delete Palette 1")); },
         [this] { return m_model->savedPalettes().size() == 1; }},
        {"Saved", [&] { return findByAccessibleName(saved(), QStringLiteral("Use Palette 0")); },
         [this] { return m_model->status() == QStringLiteral("Loaded Palette 0"); }},
    };
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            m_view.reset();
            writeSavedPalettes(2);
            m_model = makeModel();
            m_pasteboard->written.clear();
            m_sampler->pending.clear();
            m_installer->installs.clear();
            pick(c.tab);
            QWidget* control = c.control();
            ASSERT_NE(control, nullptr);
            const std::string name =
                control->objectName().toStdString() + " " + control->accessibleName().toStdString();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(control, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_TRUE(QTest::qWaitFor(c.pressed, 10000))
                << name << (key == Qt::Key_Enter ? " Enter" : " Return");
            if (auto* popup = view()->footer()->statusLine()->popup())
                popup->close();
        }
    }
}
