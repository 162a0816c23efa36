// Colours from outside the panel: typed into the header, pasted, dropped, and the recent row.
#include "../uitestsupport.h"

#include "platform/draggablecolorview.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/statusline.h"
#include "ui/panel/utilityfooter.h"
#include "ui/widgets/panelbutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace huewick;
using namespace huewick::testing;

namespace {

// Drives a real panel with synthesized keys, clicks, clipboard contents and drag events, then
// reads the result back from the model (source, status, recent colours) and from the header and
// footer widgets. SetUp makes the model, but the panel is built only when view() is first called,
// so a test can prepare files or replace m_model before that. The panel works on a raw pointer to
// the model: once it exists, m_view has to be reset before m_model is replaced. The input helpers
// run the event loop briefly after each action, so the checks that follow see its effect.
class ColorInput : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The clipboard belongs to the whole application, so a colour left there by an earlier
        // test would otherwise still be pasteable here.
        QApplication::clipboard()->clear();
        m_model = makeModel();
    }
    void TearDown() override {
        // Fixture members are destroyed only after TearDown returns, so without this the panel
        // would still be alive while the base class tears down.
        m_view.reset();
        PanelTest::TearDown();
    }
    // Builds and shows the panel on the first call and returns the same one afterwards. Nearly
    // every helper goes through here, so even field() or recentNames() can be the call that
    // creates it.
    HuewickView* view() {
        if (!m_view) {
            m_view = std::make_unique<HuewickView>(m_model.get());
            showAndWait(m_view.get());
        }
        return m_view.get();
    }
    QLineEdit* field() { return view()->header()->hexField(); }
    QString shownHex() { return find<QLabel>(view(), QStringLiteral("sourceHex"))->text(); }
    std::string source() { return m_model->generated().source.hex(); }
    // Adds keystrokes to whatever the field holds and clears nothing itself. Typed text replaces
    // the old text only where that is selected, as it is right after the field opens.
    void type(const QString& text) {
        QTest::keyClicks(field(), text);
        spin(5);
    }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(target, k, modifiers);
        spin(10);
    }
    // An absent argument leaves its format out altogether, so "no colour data" differs from an
    // invalid colour. The caller owns the result: the clipboard takes it over in setMimeData,
    // while the drag tests hold it in a unique_ptr because drag events only point at their data.
    static QMimeData* mime(const std::optional<QColor>& color, const std::optional<QString>& text) {
        auto* data = new QMimeData;
        if (color)
            data->setColorData(*color);
        if (text)
            data->setText(*text);
        return data;
    }
    // A drag entering the panel over the header, then dropped (or leaving), as Qt delivers them.
    bool dragEnter(const QMimeData* data) {
        const QPoint at = view()->header()->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &enter);
        return enter.isAccepted();
    }
    // Sends the drop even when the enter was refused, which a real drag would not do. The refusal
    // tests thereby check the drop handling on its own too.
    void dropOn(const QMimeData* data) {
        dragEnter(data);
        QDropEvent drop(QPointF(view()->header()->geometry().center()), Qt::CopyAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(view(), &drop);
        spin(10);
    }
    // Each name carries the colour's name and its hex, so comparing this list checks the colours,
    // their names and their order at once.
    QStringList recentNames() {
        QStringList names;
        for (DraggableColorView* swatch : view()->header()->recentSwatches())
            names << swatch->accessibleName();
        return names;
    }

    // Declared before m_view, so that it is destroyed after the panel that points at it.
    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

// ---- Typing ------------------------------------------------------------------------------------

TEST_F(ColorInput, TheHexTextOpensAsAFieldAndEnterAppliesIt) {
    EXPECT_FALSE(field()->isVisible());
    QTest::mouseClick(find<QLabel>(view(), QStringLiteral("sourceHex")), Qt::LeftButton);
    spin(10);
    ASSERT_TRUE(field()->isVisible());
    EXPECT_TRUE(field()->hasFocus());
    EXPECT_EQ(field()->selectedText(), QStringLiteral("#6E56CF")); // typing replaces it
    type(QStringLiteral("oklch(70% 0.1 200)"));
    key(field(), Qt::Key_Return);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(source(), "#40B1B7");
    EXPECT_EQ(shownHex(), QStringLiteral("#40B1B7"));
    EXPECT_EQ(m_model->status(), QStringLiteral("Set Soft Cyan \u00B7 #40B1B7"));
    EXPECT_EQ(m_model->selectedTab(), WorkspaceTab::studio);
}

TEST_F(ColorInput, EveryWayToOpenTheField) {
    const std::function<void()> ways[] = {
        [&] { key(view(), Qt::Key_L, Qt::ControlModifier); },
        [&] { key(view(), Qt::Key_F2); },
        [&] {
            QTest::mouseDClick(find<QLabel>(view(), QStringLiteral("sourceName")), Qt::LeftButton);
            spin(10);
        },
    };
    for (const auto& open : ways) {
        // Each way starts with the focus on the swatch and the field closed.
        view()->header()->sourceSwatch()->setFocus();
        open();
        EXPECT_TRUE(field()->isVisible());
        EXPECT_EQ(field()->text(), QStringLiteral("#6E56CF"));
        // Closing the field here matters for the next round: left open, it would satisfy the
        // visibility check whatever the next way did.
        key(field(), Qt::Key_Escape);
        EXPECT_FALSE(field()->isVisible());
    }
}

// Escape and leaving the field both drop what was typed; nothing else changes.
TEST_F(ColorInput, EscapeAndFocusLossChangeNothing) {
    const QString status = m_model->status();
    key(view(), Qt::Key_F2);
    type(QStringLiteral("red"));
    key(field(), Qt::Key_Escape);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_TRUE(view()->isVisible()) << "Escape closes the field, not the panel";

    key(view(), Qt::Key_F2);
    type(QStringLiteral("blue"));
    // Moves the focus without a click, so the button copies nothing and the status cannot change
    // for that reason.
    view()->header()->copyButton()->setFocus();
    spin(10);
    EXPECT_FALSE(field()->isVisible());

    EXPECT_EQ(source(), "#6E56CF");
    EXPECT_EQ(shownHex(), QStringLiteral("#6E56CF"));
    EXPECT_EQ(m_model->status(), status);
    // Texts that were dropped must not reach the recent row either.
    EXPECT_TRUE(m_model->recentColors().empty());

    // Also after a text that is no colour: the status says again what it said before the field
    // opened, its detail too, whichever way the field closes.
    m_model->loadSavedPalettes();
    // Using a named palette gives the status a text other than the starting one, so falling back
    // to the starting status would not pass for restoring it.
    useNamed(*m_model, QStringLiteral("Harbour"));
    const QString before = m_model->status();
    const std::function<void()> closings[] = {[&] { key(field(), Qt::Key_Escape); },
                                              [&] {
                                                  view()->header()->copyButton()->setFocus();
                                                  spin(10);
                                              }};
    for (const auto& close : closings) {
        key(view(), Qt::Key_F2);
        type(QStringLiteral("nope"));
        key(field(), Qt::Key_Return);
        // The error has to be showing first; otherwise the comparison with the earlier status
        // would hold with nothing restored.
        ASSERT_EQ(m_model->status(), QStringLiteral("Not a color: 'nope'"));
        close();
        EXPECT_FALSE(field()->isVisible());
        EXPECT_EQ(m_model->status(), before);
        // The model and the label are checked separately, since the footer has to follow the
        // restored status as well.
        EXPECT_EQ(view()->footer()->statusLine()->text(), before);
    }
    // A colour that was applied keeps its own status.
    key(view(), Qt::Key_F2);
    type(QStringLiteral("nope"));
    key(field(), Qt::Key_Return);
    // With everything selected, the new text replaces "nope" instead of joining it as
    // "nope#FF0000".
    field()->selectAll();
    type(QStringLiteral("#FF0000"));
    key(field(), Qt::Key_Return);
    // Here closing the field must not bring back the status from before it opened, because a
    // colour was set in between.
    EXPECT_TRUE(m_model->status().startsWith(QStringLiteral("Set "))) << m_model->status().toStdString();
}

TEST_F(ColorInput, ABadTextKeepsTheFieldOpenAndSelected) {
    key(view(), Qt::Key_F2);
    type(QStringLiteral("nope"));
    key(field(), Qt::Key_Return);
    EXPECT_TRUE(field()->isVisible());
    // The selection lets the next keystroke replace the bad text, which the typing of #FFF below
    // relies on.
    EXPECT_EQ(field()->selectedText(), QStringLiteral("nope"));
    EXPECT_TRUE(field()->property("invalid").toBool());
    EXPECT_EQ(m_model->status(), QStringLiteral("Not a color: 'nope'"));
    EXPECT_EQ(source(), "#6E56CF");
    // Typing again clears the red outline; a good text then closes the field.
    type(QStringLiteral("#FFF"));
    EXPECT_FALSE(field()->property("invalid").toBool());
    // Key_Enter is the keypad's key, where the other tests press Key_Return; both have to apply
    // the text. The short form doubles each digit, so #FFF becomes #FFFFFF.
    key(field(), Qt::Key_Enter);
    EXPECT_FALSE(field()->isVisible());
    EXPECT_EQ(source(), "#FFFFFF");
}

// What was typed shows as plain text, on one line, however it looks.
TEST_F(ColorInput, ABadTextShowsPlainlyOnOneLine) {
    key(view(), Qt::Key_F2);
    field()->setText(QStringLiteral("<b>bold</b>\nsecond line"));
    key(field(), Qt::Key_Return);
    // The first line has 11 characters, well under the limit of 60 checked below, so the ellipsis
    // here stands for the dropped second line.
    EXPECT_EQ(m_model->status(), QStringLiteral("Not a color: '<b>bold</b>\u2026'"));
    auto* line = view()->footer()->statusLine();
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    EXPECT_EQ(line->text(), m_model->status());
    field()->setText(QString(200, u'x'));
    key(field(), Qt::Key_Return);
    // Of the 200 characters 60 stay, and the ellipsis comes inside the closing quote.
    EXPECT_EQ(m_model->status(),
              QStringLiteral("Not a color: '") + QString(60, u'x') + QStringLiteral("\u2026'"));
}

// ---- Paste -------------------------------------------------------------------------------------

TEST_F(ColorInput, CtrlVPastesTheClipboardsColor) {
    const struct {
        std::optional<QColor> color;
        std::optional<QString> text;
        const char* source; // absent: nothing changes
    } cases[] = {
        // The colour data comes first; the text is read when there is none.
        {QColor(255, 0, 0), QStringLiteral("#00FF00"), "#FF0000"},
        {std::nullopt, QStringLiteral("  rgb(0 128 0)\n"), "#008000"},
        {std::nullopt, QStringLiteral("hello"), nullptr},
        {std::nullopt, std::nullopt, nullptr},
    };
    // The cases share one panel and build on each other: the source goes from #6E56CF to #FF0000
    // to #008000 and has to stay there through the last two. That is why a failing case compares
    // with the value read just before it, not with the starting colour.
    for (const auto& c : cases) {
        const std::string before = source();
        if (c.color || c.text)
            QApplication::clipboard()->setMimeData(mime(c.color, c.text));
        else
            QApplication::clipboard()->clear();
        // With the focus in the hex field Ctrl+V would paste text there, so the focus is put
        // elsewhere first.
        view()->header()->sourceSwatch()->setFocus();
        key(view(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(source(), c.source ? std::string(c.source) : before);
        // The colour's name is read from the model after the paste, so the table needs only the
        // hex.
        const std::string status = c.source
                                       ? "Pasted " + m_model->generated().sourceName + " \u00B7 " + c.source
                                       : "The clipboard holds no color";
        EXPECT_EQ(m_model->status().toStdString(), status);
    }
}

TEST_F(ColorInput, TheFooterMenuPastesTooAndTheFieldKeepsItsOwnPaste) {
    QApplication::clipboard()->setText(QStringLiteral("rebeccapurple"));
    QAction* paste = view()->footer()->menu()->findChild<QAction*>(QStringLiteral("pasteColor"));
    ASSERT_NE(paste, nullptr);
    // Triggering the action directly runs the command without opening the menu, so no popup takes
    // the focus.
    paste->trigger();
    EXPECT_EQ(source(), "#663399");
    EXPECT_TRUE(m_model->status().startsWith(QStringLiteral("Pasted ")));

    // In the open field, Ctrl+V pastes text into it and sets nothing.
    QApplication::clipboard()->setText(QStringLiteral("teal"));
    // The field opens with its text selected, so the paste replaces the old hex rather than adding
    // to it.
    key(view(), Qt::Key_F2);
    key(field(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field()->text(), QStringLiteral("teal"));
    EXPECT_EQ(source(), "#663399");
}

// ---- Drop --------------------------------------------------------------------------------------

TEST_F(ColorInput, DropsOfColorDataAndOfText) {
    std::unique_ptr<QMimeData> colorDrag(mime(QColor(0, 0, 255), std::nullopt));
    EXPECT_TRUE(dragEnter(colorDrag.get()));
    EXPECT_TRUE(view()->header()->hasDropOutline());
    // Sends a second enter with no leave in between; the drop must still clear the outline.
    dropOn(colorDrag.get());
    EXPECT_FALSE(view()->header()->hasDropOutline());
    EXPECT_EQ(source(), "#0000FF");
    EXPECT_EQ(m_model->status(), QStringLiteral("Dropped Vivid Blue \u00B7 #0000FF"));

    std::unique_ptr<QMimeData> textDrag(mime(std::nullopt, QStringLiteral("hsl(120 100% 25%)")));
    dropOn(textDrag.get());
    // At 25% lightness and full saturation the green channel is 0.5, and 0.5 * 255 = 127.5 rounds
    // to 128, which is 80 in hex.
    EXPECT_EQ(source(), "#008000");
    EXPECT_TRUE(m_model->status().startsWith(QStringLiteral("Dropped ")));
}

TEST_F(ColorInput, ADragWithoutAColorIsRefused) {
    const QString status = m_model->status();
    std::unique_ptr<QMimeData> words(mime(std::nullopt, QStringLiteral("just some words")));
    // Having text is not enough: the text must read as a colour already when the drag enters,
    // before any drop.
    EXPECT_FALSE(dragEnter(words.get()));
    EXPECT_FALSE(view()->header()->hasDropOutline());
    dropOn(words.get());
    // (Image data and image files are taken as images: tests/ui/image.)
    std::unique_ptr<QMimeData> nothing(new QMimeData);
    // Neither colour data nor text, so there is nothing to read a colour from.
    nothing->setData(QStringLiteral("application/octet-stream"), QByteArray("\x89PNG", 4));
    EXPECT_FALSE(dragEnter(nothing.get()));
    dropOn(nothing.get());
    EXPECT_EQ(source(), "#6E56CF");
    EXPECT_EQ(m_model->status(), status);
    // A drag that leaves takes its outline with it.
    std::unique_ptr<QMimeData> colorDrag(mime(QColor(0, 0, 255), std::nullopt));
    // Without an accepted enter there would be no outline, and the check after the leave would
    // prove nothing.
    ASSERT_TRUE(dragEnter(colorDrag.get()));
    QDragLeaveEvent leave;
    QApplication::sendEvent(view(), &leave);
    EXPECT_FALSE(view()->header()->hasDropOutline());
}

// ---- Recent colours ----------------------------------------------------------------------------

TEST_F(ColorInput, TheRecentRowAfterThreeSourcesAndAfterARestart) {
    EXPECT_TRUE(view()->header()->recentSwatches().isEmpty());
    // One colour by each route, typed, pasted and dropped, so the row is shown to collect from all
    // three.
    key(view(), Qt::Key_F2);
    type(QStringLiteral("#FF0000"));
    key(field(), Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("#00FF00"));
    key(view(), Qt::Key_V, Qt::ControlModifier);
    std::unique_ptr<QMimeData> blue(mime(QColor(0, 0, 255), std::nullopt));
    dropOn(blue.get());
    spin(10);
    // Newest first: the dropped blue leads and the typed red ends the row. The starting colour
    // #6E56CF is missing because nobody set it.
    const QStringList expected{"Recent color Vivid Blue #0000FF", "Recent color Pale Green #00FF00",
                               "Recent color Vivid Coral #FF0000"};
    EXPECT_EQ(recentNames(), expected);
    // Screen readers hear what a click does here: not a copy, the source again.
    for (DraggableColorView* swatch : view()->header()->recentSwatches())
        EXPECT_EQ(
            swatch->accessibleDescription(),
            QStringLiteral(
                "Click to make this color the source again, or drag it into a compatible color control."));

    // A click makes a recent colour the source; the row keeps its order.
    DraggableColorView* red = view()->header()->recentSwatches().back();
    // Red is the oldest and stands last, so it would visibly jump to the front if a click counted
    // as a new entry.
    QTest::mouseClick(red, Qt::LeftButton, Qt::NoModifier, red->rect().center());
    spin(10);
    EXPECT_EQ(source(), "#FF0000");
    EXPECT_TRUE(m_model->status().startsWith(QStringLiteral("Set ")));
    EXPECT_EQ(recentNames(), expected);
    // Reachable by keyboard: after the header's buttons.
    QWidget* w = view()->header()->adjustButton();
    // Three steps for three swatches. The focus chain also holds hidden widgets, so anything
    // inserted between the button and the row makes this walk end short of the last swatch.
    for (int i = 0; i < 3; ++i)
        w = w->nextInFocusChain();
    EXPECT_EQ(w, view()->header()->recentSwatches().back());

    // A new panel on the same file shows the same row.
    m_view.reset();
    // The old panel had to go first, as it points at the model replaced here. The next
    // recentNames() builds a new panel on the new model.
    m_model = makeModel();
    EXPECT_EQ(recentNames(), expected);
}

TEST_F(ColorInput, AnUnreadableRecentFileMeansNoneAndIsKeptAside) {
    QDir().mkpath(QFileInfo(recentPath()).absolutePath());
    {
        // The inner scope closes the file, so its bytes are written out before the model reads it.
        QFile garbage(recentPath());
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("[{\"red\": 1,");
    }
    // SetUp made its model before the garbage existed, so a second one is needed to read it. No
    // panel has been built yet, so the swap leaves no stale pointer.
    m_model = makeModel();
    EXPECT_TRUE(recentNames().isEmpty());
    EXPECT_TRUE(QFile::exists(recentPath())) << "reading leaves the file alone";

    QApplication::clipboard()->setText(QStringLiteral("#123456"));
    // The first new colour makes the model write its list, and only then is the unreadable file
    // moved aside.
    key(view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(recentNames().size(), 1);
    // The end of the name varies, hence the wildcard; exactly one match shows that one write sets
    // aside one copy.
    const QStringList aside =
        QDir(QFileInfo(recentPath()).absolutePath())
            .entryList({QStringLiteral("recent-colors.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(recentPath()).absolutePath() + u'/' + aside.front());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[{\"red\": 1,"));
}

// A pipe where the file should be: no recent colours, and the panel does not wait on it.
TEST_F(ColorInput, APipeInPlaceOfTheRecentFileIsNotRead) {
    QDir().mkpath(QFileInfo(recentPath()).absolutePath());
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A model that tried a plain read would hang in makeModel() instead of failing a
    // check.
    ASSERT_EQ(::mkfifo(QFile::encodeName(recentPath()).constData(), 0600), 0);
    m_model = makeModel();
    EXPECT_TRUE(recentNames().isEmpty());
}

} // namespace

namespace {

// A full row of recent colours moves nothing in the header, and each is a 24-point target as
// pointers count it: the circle of 24 around its middle meets no other target, and no other
// small one's circle.
TEST_F(ColorInput, TheRecentRowMovesNothingAndEachIsA24PointTarget) {
    CaptureHeader* header = view()->header();
    const QRect headerRect = header->geometry();
    // Taken while the row is still empty, as the layout that the full row is compared with.
    std::map<QString, QRect> before;
    for (const char* name : {"sourceName", "sourceHex", "sampleButton", "copyButton", "sourceSwatch"})
        before[QString::fromLatin1(name)] = find<QWidget>(header, QString::fromLatin1(name))->geometry();
    // Three colours more than the row holds, each with its own red value so that none repeats: 0,
    // 20, 40 and so on. A limit above 10 would take red past 255, as 13 * 20 = 260.
    for (int i = 0; i < HuewickModel::kRecentLimit + 3; ++i)
        m_model->setSourceFromText(QStringLiteral("rgb(%1 90 200)").arg(i * 20));
    spin(20);
    const QList<DraggableColorView*> recent = header->recentSwatches();
    ASSERT_EQ(recent.size(), HuewickModel::kRecentLimit);
    EXPECT_EQ(header->geometry(), headerRect);
    for (const auto& [name, rect] : before) {
        const QRect now = find<QWidget>(header, name)->geometry();
        if (name == QStringLiteral("sourceHex")) { // it gives up width at its end, nothing else
            EXPECT_EQ(now.topLeft(), rect.topLeft());
            EXPECT_EQ(now.height(), rect.height());
        } else {
            EXPECT_EQ(now, rect) << name.toStdString();
        }
    }

    // Distance from a point to the nearest point of a rectangle, 0 when inside. For a rectangle
    // from 0 to 10 both ways and the point (13, 14), dx is 3 and dy is 4, so the result is 5.
    auto distance = [](QPointF p, const QRectF& r) {
        const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
        const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
        return std::hypot(dx, dy);
    };
    // Everything a pointer can act on in the header.
    std::vector<QWidget*> targets(recent.begin(), recent.end());
    for (const char* name : {"sourceName", "sourceHex", "sampleButton", "copyButton", "sourceSwatch"})
        targets.push_back(find<QWidget>(header, QString::fromLatin1(name)));
    for (DraggableColorView* swatch : recent) {
        // geometry() is relative to a widget's parent, so this and the distances below mean
        // something only while the swatches and the other targets sit directly in the header.
        EXPECT_TRUE(header->rect().contains(swatch->geometry()));
        // Converted to QRectF first because QRect::center() rounds to whole pixels: a 15-wide
        // widget at 0 has its middle at 7.5, not 7.
        const QPointF middle = QRectF(swatch->geometry()).center();
        for (QWidget* other : targets) {
            if (other == swatch)
                continue;
            // Rects as areas: a widget of width w covers [x, x + w).
            const QRectF area(other->geometry());
            EXPECT_GE(distance(middle, area), 12.0)
                << swatch->accessibleName().toStdString() << " meets " << other->objectName().toStdString();
            // Two small targets each have a circle of radius 12, so their middles must be 24
            // apart. For larger ones the distance to their area is enough.
            if (qobject_cast<DraggableColorView*>(other) && other->width() < 24) {
                EXPECT_GE(QLineF(middle, area.center()).length(), 24.0);
            }
        }
    }
}

} // namespace
