// The colours of an image in the panel: dropped, pasted and chosen images, read for real.
#include "../uitestsupport.h"
#include "model/imagepalette.h"
#include "platform/draggablecolorview.h"
#include "ui/image/imagecolorcell.h"
#include "ui/image/imagepaletteview.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/swatchcell.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

using namespace huewick;
using namespace huewick::testing;

namespace {

// Feeds image files and raw image bytes to a live panel by drop, paste and menu, then checks the
// section of found colours, the source colour and the status. The fixture builds a fresh model and
// view for each test. An image is read after the event that brings it has returned, so results are
// looked at only once settle() has run; drop() calls it itself, while the paste and menu tests
// call it by hand.
const QString kImages = QStringLiteral(HUEWICK_TEST_DATA "/image/");

class ImageColors : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        m_model = makeModel();
        m_view = std::make_unique<HuewickView>(m_model.get());
        showAndWait(m_view.get());
    }
    void TearDown() override {
        // The view works on a raw pointer to the model, so it must go first.
        m_view.reset();
        m_model.reset();
        PanelTest::TearDown();
    }
    // Must find the section while it is hidden too: the first test asks for it before an image has
    // arrived.
    ImagePaletteView* section() {
        return find<ImagePaletteView>(m_view.get(), QStringLiteral("imagePalette"));
    }
    std::string source() { return m_model->generated().source.hex(); }
    // Waits for the image being read to come back.
    void settle() {
        // After 10 s the loop gives up without failing the test, so the caller's checks have to
        // catch a read that never ends.
        QElapsedTimer t;
        t.start();
        while (m_model->imagePalette()->isReading() && t.elapsed() < 10000)
            spin(5);
        spin(10);
    }
    // A drag entering the panel, then dropped, as Qt delivers them; whether the panel took it.
    bool drop(QMimeData* data) {
        const QPoint at = m_view->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &enter);
        // Qt sends a drop only to a widget that accepted the drag, so a refusal ends here.
        if (!enter.isAccepted())
            return false;
        // EXPECT, not ASSERT: a failing ASSERT returns without a value, which a function returning
        // bool cannot do.
        EXPECT_TRUE(m_view->isDragOver());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_view.get(), &dropped);
        EXPECT_FALSE(m_view->isDragOver());
        settle();
        // True means that the panel took the drag, not that the image could be read: the bad files
        // get true as well.
        return true;
    }
    // The caller owns the result and must keep it alive until drop() returns, as the events hold
    // just a pointer to it.
    static QMimeData* files(const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        return data;
    }
    // One entry per cell, hex then share, as in "#D0312D 50 %". Comparing the whole list checks
    // the order and the number of cells as well.
    QStringList shown() {
        QStringList out;
        for (ImageColorCell* cell : section()->cells())
            out << QString::fromStdString(cell->namedColor().color.hex()) + u' ' +
                       find<QLabel>(cell, QStringLiteral("imageShare"))->text();
        return out;
    }

    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

TEST_F(ImageColors, ADroppedFileShowsItsColorsAtTheTopOfTheStudio) {
    EXPECT_FALSE(section()->isVisible());
    std::unique_ptr<QMimeData> data(files({kImages + "stripes.png"}));
    ASSERT_TRUE(drop(data.get()));
    ASSERT_TRUE(section()->isVisible());
    EXPECT_EQ(find<QLabel>(section(), QStringLiteral("imagePaletteTitle"))->text(), "From stripes.png");
    // The largest share comes first (50, 30, 20), and that first colour is the one that becomes
    // the source.
    EXPECT_EQ(shown(), (QStringList{"#D0312D 50 %", "#1F4E9C 30 %", "#F2C12E 20 %"}));
    EXPECT_EQ(source(), "#D0312D");
    EXPECT_EQ(m_model->status(), "Found 3 colors in stripes.png");
    // Above the palette's first section.
    EXPECT_LT(section()->mapTo(m_view.get(), QPoint()).y(),
              find<QWidget>(m_view.get(), QStringLiteral("section:complementary"))
                  ->mapTo(m_view.get(), QPoint())
                  .y());

    // A click copies the colour like any swatch; "Use" makes it the source.
    ImageColorCell* blue = section()->cells()[1];
    QTest::mouseClick(blue->swatchCell()->swatch(), Qt::LeftButton);
    spin(10);
    ASSERT_EQ(m_pasteboard->texts.size(), 1u);
    EXPECT_EQ(m_pasteboard->texts[0], "#1F4E9C");
    EXPECT_TRUE(blue->swatchCell()->isCopied());
    EXPECT_EQ(blue->useButton()->accessibleName(), "Use Blue #1F4E9C");
    // The cells fetched above are used again further down, so a change of source must not rebuild
    // them.
    QTest::mouseClick(blue->useButton(), Qt::LeftButton);
    spin(10);
    EXPECT_EQ(source(), "#1F4E9C");
    // The swatch's menu offers the same, then the copy formats.
    const auto& menu = blue->swatchCell()->swatch()->menuActions();
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].first, "Use as Source");
    EXPECT_EQ(menu[1].first, "Copy Hex");

    // Tab goes from each swatch to its Use button, then on to the next swatch.
    ImageColorCell* first = section()->cells()[0];
    // The focus chain also holds widgets that Tab skips, so this asks for direct neighbours, which
    // is stricter than the Tab order alone.
    EXPECT_EQ(first->swatchCell()->swatch()->nextInFocusChain(), first->useButton());
    EXPECT_EQ(first->useButton()->nextInFocusChain(), blue->swatchCell()->swatch());

    // ×: the section goes, the source stays.
    QTest::mouseClick(section()->removeButton(), Qt::LeftButton);
    spin(10);
    EXPECT_FALSE(section()->isVisible());
    EXPECT_EQ(source(), "#1F4E9C");
}

// A good image goes first so that there is a title and a source to lose. The bad files then follow
// in the same panel, so each status also has to replace the one before.
TEST_F(ImageColors, ABadFileChangesNothingButTheStatus) {
    std::unique_ptr<QMimeData> good(files({kImages + "stripes.png"}));
    ASSERT_TRUE(drop(good.get()));
    const struct {
        const char* file;
        QString status;
    } cases[] = {{"notimage.png", "Not an image: notimage.png"},
                 {"truncated.jpg", "Not an image: truncated.jpg"},
                 {"bomb.png", "The image is too large: 20000\u00D76000"},
                 {"clear.png", "The image has no visible colors"}};
    for (const auto& c : cases) {
        std::unique_ptr<QMimeData> data(files({kImages + c.file}));
        ASSERT_TRUE(drop(data.get())) << c.file;
        EXPECT_EQ(m_model->status(), c.status);
        EXPECT_EQ(find<QLabel>(section(), QStringLiteral("imagePaletteTitle"))->text(), "From stripes.png");
        EXPECT_EQ(source(), "#D0312D");
    }
}

// Bytes under a MIME type carry no file name, so the title and the error use a general phrase
// instead.
TEST_F(ImageColors, DroppedImageDataIsReadToo) {
    QFile file(kImages + "stripes.png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QMimeData> data(new QMimeData);
    data->setData(QStringLiteral("image/png"), file.readAll());
    ASSERT_TRUE(drop(data.get()));
    EXPECT_EQ(find<QLabel>(section(), QStringLiteral("imagePaletteTitle"))->text(), "From the dropped image");
    EXPECT_EQ(source(), "#D0312D");
    // Bytes that are no image: said so, nothing else changes.
    std::unique_ptr<QMimeData> bad(new QMimeData);
    // Just the first half of the eight-byte PNG signature: it begins like a PNG, but there is
    // nothing to decode.
    bad->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    ASSERT_TRUE(drop(bad.get()));
    EXPECT_EQ(m_model->status(), "Not an image: the dropped image");
    EXPECT_EQ(source(), "#D0312D");
}

TEST_F(ImageColors, PasteReadsImageDataWhenTheClipboardHoldsNoColor) {
    QFile file(kImages + "stripes.png");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // No unique_ptr here, unlike in the drop tests: the clipboard takes ownership of the data it
    // is given.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), file.readAll());
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    settle();
    ASSERT_TRUE(section()->isVisible());
    EXPECT_EQ(find<QLabel>(section(), QStringLiteral("imagePaletteTitle"))->text(), "From the clipboard");
    EXPECT_EQ(source(), "#D0312D");

    // A colour beside an image still wins.
    auto* both = new QMimeData;
    // If these bytes were read, they would fail as an image; the colour in the text has to be
    // taken without trying them.
    both->setData(QStringLiteral("image/png"), QByteArray("not read"));
    both->setText(QStringLiteral("#2E8B57"));
    QApplication::clipboard()->setMimeData(both);
    QTest::keyClick(m_view.get(), Qt::Key_V, Qt::ControlModifier);
    spin(10);
    EXPECT_FALSE(m_model->imagePalette()->isReading());
    EXPECT_EQ(source(), "#2E8B57");
    // The clipboard belongs to the application and outlives this test, so it is emptied for the
    // tests that follow.
    QApplication::clipboard()->clear();
}

TEST_F(ImageColors, ColorsFromImageInTheMenuOpensTheChosenFile) {
    QAction* action = find<QAction>(m_view.get(), QStringLiteral("colorsFromImage"));
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    // The path has to be set before the trigger, because the action asks for its file at that
    // moment.
    m_imageFiles->image = kImages + "logo.svg";
    action->trigger();
    settle();
    EXPECT_EQ(find<QLabel>(section(), QStringLiteral("imagePaletteTitle"))->text(), "From logo.svg");
    EXPECT_EQ(shown(), (QStringList{"#6E56CF 67 %", "#F2C12E 33 %"}));
}

TEST_F(ImageColors, AFileNameIsShownAsPlainText) {
    // Both tags stay open because a closing one needs a slash, which a file name cannot hold. The
    // copy lies in the test's own home directory.
    const QString odd = m_home.filePath(QStringLiteral("<b>bold &amp; <i>x.png"));
    ASSERT_TRUE(QFile::copy(kImages + "stripes.png", odd));
    std::unique_ptr<QMimeData> data(files({odd}));
    ASSERT_TRUE(drop(data.get()));
    auto* title = find<QLabel>(section(), QStringLiteral("imagePaletteTitle"));
    EXPECT_EQ(title->text(), "From <b>bold &amp; <i>x.png");
    // text() returns the string as it was set, whatever the format, so the check above would pass
    // even if the label drew the name as markup. The format needs its own check.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
}

} // namespace
