#include "../uitestsupport.h"

#include "model/oklchadjustment.h"
#include "model/sourcehistory.h"
#include "platform/draggablecolorview.h"
#include "platform/qcolorconversion.h"
#include "ui/adjust/adjustview.h"
#include "ui/adjust/channelslider.h"
#include "ui/adjust/fallbacknotice.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/panelpage.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/textlabel.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTest>

#include <cmath>

using namespace huewick;
using namespace huewick::testing;

namespace {

class Adjust : public PanelTest {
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
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(k), modifiers);
        spin(5);
    }
    // Opens the view with Ctrl+E and returns it.
    AdjustView* open() {
        view()->activateWindow();
        view()->header()->sourceSwatch()->setFocus();
        key(Qt::Key_E, Qt::ControlModifier);
        return view()->adjustView();
    }
    ChannelSlider* slider(OklchChannel channel) { return view()->adjustView()->slider(channel); }
    QString hex() const { return QString::fromStdString(m_model->generated().source.hex()); }
    static QString local(const char* text) {
        return QString::fromUtf8(text).replace(u'.', QLocale().decimalPoint());
    }

    std::unique_ptr<HuewickModel> m_model;
    std::unique_ptr<HuewickView> m_view;
};

// Ctrl+E, the header's button, Done and Escape; the page lies over the workspace area and the
// panel stays open.
TEST_F(Adjust, OpensOverTheWorkspaceAndClosesEveryWay) {
    AdjustView* adjust = open();
    ASSERT_NE(adjust, nullptr);
    PanelPage* page = view()->adjustPage();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(view()->header()->adjustButton()->isChecked());
    QWidget* area = find<QWidget>(view(), QStringLiteral("workspaceArea"));
    EXPECT_EQ(page->parentWidget(), area);
    EXPECT_EQ(page->geometry().top(), 0);
    EXPECT_LT(page->height(), area->height()); // the workspace beneath stays in view
    EXPECT_EQ(QApplication::focusWidget(), slider(OklchChannel::lightness));

    key(Qt::Key_Escape);
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(m_model->adjustment().isOpen());
    EXPECT_TRUE(view()->isVisible());
    EXPECT_FALSE(view()->header()->adjustButton()->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), view()->header()->adjustButton());

    QTest::mouseClick(view()->header()->adjustButton(), Qt::LeftButton);
    EXPECT_TRUE(page->isVisible());
    QTest::mouseClick(page->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isVisible());
    QTest::mouseClick(view()->header()->adjustButton(), Qt::LeftButton);
    QTest::mouseClick(view()->header()->adjustButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isVisible());
    open();
    key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(page->isVisible());
}

// Arrows one unit, Shift ten, Page Up/Down ten, Home/End the ends; the header and the slider's
// accessible value follow each key.
TEST_F(Adjust, KeysStepTheFocusedChannel) {
    open();
    struct Step {
        OklchChannel channel;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* shown;
    } steps[] = {
        {OklchChannel::lightness, Qt::Key_Right, Qt::NoModifier, "55 %"},
        {OklchChannel::lightness, Qt::Key_Up, Qt::ShiftModifier, "65 %"},
        {OklchChannel::lightness, Qt::Key_PageDown, Qt::NoModifier, "55 %"},
        {OklchChannel::lightness, Qt::Key_Down, Qt::NoModifier, "54 %"},
        {OklchChannel::chroma, Qt::Key_Left, Qt::NoModifier, "0.1750"},
        {OklchChannel::chroma, Qt::Key_End, Qt::NoModifier, "0.3700"},
        {OklchChannel::hue, Qt::Key_Home, Qt::NoModifier, "0\u00B0"},
        {OklchChannel::hue, Qt::Key_PageUp, Qt::NoModifier, "10\u00B0"},
        {OklchChannel::alpha, Qt::Key_Left, Qt::ShiftModifier, "90 %"},
    };
    for (const Step& s : steps) {
        ChannelSlider* target = slider(s.channel);
        target->setFocus();
        const QString before = hex();
        QTest::keyClick(target, Qt::Key(s.key), s.modifiers);
        spin(5);
        const QString name = OklchAdjustment::channelName(s.channel);
        EXPECT_EQ(m_model->adjustment().valueText(s.channel), local(s.shown)) << name.toStdString();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Slider);
        EXPECT_EQ(a->text(QAccessible::Name), name);
        EXPECT_EQ(a->text(QAccessible::Value), local(s.shown));
        // The accessibility bus carries no value text: the description holds it.
        EXPECT_TRUE(a->text(QAccessible::Description).startsWith(local(s.shown)));
        EXPECT_EQ(find<QLabel>(view(), QStringLiteral("sourceHex"))->text(), hex());
        EXPECT_EQ(view()->adjustView()->field(s.channel)->text(), m_model->adjustment().fieldText(s.channel));
        if (s.channel != OklchChannel::alpha) {
            EXPECT_NE(hex(), before) << name.toStdString();
        }
    }
    // A screen reader's own change of the value goes through the same command.
    QAccessibleInterface* lightness = QAccessible::queryAccessibleInterface(slider(OklchChannel::lightness));
    auto* value = lightness->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), 100);
    value->setCurrentValue(40.0);
    EXPECT_EQ(m_model->adjustment().valueText(OklchChannel::lightness), "40 %");
    EXPECT_EQ(value->currentValue().toDouble(), 40.0); // as the field shows it, not 40.000000000000007
}

// A drag across a track: every step shows in the header and the palette at once, the whole drag is
// one undo step and one recent colour.
TEST_F(Adjust, ADragIsLiveAndOneStep) {
    open();
    ChannelSlider* hue = slider(OklchChannel::hue);
    const int y = hue->height() / 2;
    QTest::mousePress(hue, Qt::LeftButton, Qt::NoModifier, QPoint(int(hue->xOf(20)), y));
    QStringList seen, complements;
    for (int step = 0; step <= 8; ++step) {
        const double h = 20 + 40 * step;
        QMouseEvent move(QEvent::MouseMove, QPointF(hue->xOf(h), y),
                         hue->mapToGlobal(QPointF(hue->xOf(h), y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(hue, &move);
        EXPECT_EQ(find<QLabel>(view(), QStringLiteral("sourceHex"))->text(), hex());
        seen << hex();
        complements << QString::fromStdString(
            m_model->generated().harmonySections.front().colors.back().color.hex());
    }
    EXPECT_TRUE(m_model->recentColors().empty()); // not one per step
    QTest::mouseRelease(hue, Qt::LeftButton, Qt::NoModifier, QPoint(int(hue->xOf(340)), y));
    seen.removeDuplicates();
    complements.removeDuplicates();
    EXPECT_GE(seen.size(), 8);
    EXPECT_GE(complements.size(), 8); // the palette followed every step
    ASSERT_EQ(m_model->recentColors().size(), 1u);
    EXPECT_EQ(QString::fromStdString(m_model->recentColors()[0].color.hex()), hex());
    EXPECT_NEAR(m_model->adjustment().values().hue, 340, 1.0);
    const QString dragged = hex();
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hex(), "#6E56CF");
    EXPECT_TRUE(m_model->status().startsWith("Undid: Violet"));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(hex(), dragged);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(hex(), dragged);
}

// Adjusting moves the palette a little: the workspace beneath stays scrolled where it was; a
// colour typed is a new palette and starts at the top.
TEST_F(Adjust, TheWorkspaceKeepsItsPlaceWhileAdjusting) {
    open();
    auto* studio = qobject_cast<QAbstractScrollArea*>(view()->currentWorkspace());
    ASSERT_NE(studio, nullptr);
    spin(50);
    studio->verticalScrollBar()->setValue(studio->verticalScrollBar()->maximum() / 2);
    const int scrolled = studio->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    slider(OklchChannel::hue)->setFocus();
    key(Qt::Key_Right);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(studio->verticalScrollBar()->value(), scrolled);
    m_model->setSourceFromText(QStringLiteral("#2E8B57"));
    spin(10);
    EXPECT_EQ(studio->verticalScrollBar()->value(), 0);
}

// The track as painted: at a value inside sRGB the column is the colour itself; outside, the
// fallback shows under a hatching, so the column's pixels are not all the fallback.
TEST_F(Adjust, TracksMarkColumnsOutsideSRGB) {
    struct Case {
        const char* source;
        OklchChannel channel;
        double inside;
        double outside;
    } cases[] = {
        {"#6E56CF", OklchChannel::chroma, 0.08, 0.33},
        {"#FF0000", OklchChannel::chroma, 0.15, 0.35},
        {"#00A86B", OklchChannel::lightness, 0.75, 0.3},
        {"#808080", OklchChannel::hue, 0, 0}, // a gray: the whole track lies inside
    };
    for (const Case& c : cases) {
        m_view.reset();
        m_model = makeModel(c.source);
        open();
        ChannelSlider* s = slider(c.channel);
        const QImage image = s->grab().toImage();
        const double dpr = image.devicePixelRatio();
        const QRectF track = s->trackRect();
        auto columnPixels = [&](double value) {
            std::vector<QColor> out;
            const int x = int(std::lround(s->xOf(value) * dpr));
            for (int y = int((track.top() + 2) * dpr); y < int((track.bottom() - 2) * dpr); ++y)
                out.push_back(image.pixelColor(x, y));
            return out;
        };
        OklchChannels values = m_model->adjustment().values();
        const QColor insideColor = toQColor(values.with(c.channel, c.inside).color());
        for (const QColor& pixel : columnPixels(c.inside)) {
            EXPECT_NEAR(pixel.red(), insideColor.red(), 3) << c.source;
            EXPECT_NEAR(pixel.green(), insideColor.green(), 3) << c.source;
            EXPECT_NEAR(pixel.blue(), insideColor.blue(), 3) << c.source;
        }
        if (c.outside == c.inside)
            continue;
        ASSERT_FALSE(values.with(c.channel, c.outside).insideSRGB()) << c.source;
        const QColor fallback = toQColor(values.with(c.channel, c.outside).color());
        int hatched = 0;
        for (const QColor& pixel : columnPixels(c.outside))
            if (std::abs(pixel.red() - fallback.red()) + std::abs(pixel.green() - fallback.green()) +
                    std::abs(pixel.blue() - fallback.blue()) >
                30)
                ++hatched;
        EXPECT_GT(hatched, 0) << c.source;
    }
}

// Typed values: the locale's separator or the point; a value the slider cannot reach is refused,
// outlined and said in the status, and changes nothing.
TEST_F(Adjust, FieldsTakeWhatTheSlidersReach) {
    AdjustView* adjust = open();
    QLineEdit* lightness = adjust->field(OklchChannel::lightness);
    lightness->setFocus();
    lightness->selectAll();
    QTest::keyClicks(lightness, local("60.5"));
    key(Qt::Key_Return);
    EXPECT_EQ(m_model->adjustment().valueText(OklchChannel::lightness), local("60.5 %"));
    const QString before = hex();
    lightness->selectAll();
    QTest::keyClicks(lightness, QStringLiteral("120"));
    key(Qt::Key_Return);
    EXPECT_TRUE(lightness->property("invalid").toBool());
    EXPECT_EQ(m_model->status(), "Lightness takes 0 to 100 %");
    EXPECT_EQ(hex(), before);
    // Inside the field the undo keys are the field's own: the source stays.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hex(), before);
}

TEST_F(Adjust, TheFallbackLineSaysWhatStandsForAColorOutsideSRGB) {
    AdjustView* adjust = open();
    QWidget* line = adjust->fallbackLine();
    EXPECT_FALSE(line->isVisible());
    const int roomBefore = line->geometry().bottom();
    slider(OklchChannel::chroma)->setFocus();
    key(Qt::Key_End);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->geometry().bottom(), roomBefore); // nothing moves
    EXPECT_EQ(adjust->fallbackLine()->text(), "outside sRGB \u00B7 shown as " + hex());
    // Screen readers see a notification, named by its text, that shows when it appears.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(line);
    EXPECT_EQ(a->role(), QAccessible::Notification);
    EXPECT_EQ(a->text(QAccessible::Name), adjust->fallbackLine()->text());
    EXPECT_EQ(find<QLabel>(view(), QStringLiteral("sourceHex"))->text(), hex());
    key(Qt::Key_Home);
    EXPECT_FALSE(line->isVisible());
}

// The header's text field keeps its own undo keys; outside it they step through the sources.
TEST_F(Adjust, UndoKeysInTheHeadersField) {
    m_model->setSourceFromText(QStringLiteral("#112233"));
    view()->header()->beginEditing();
    QLineEdit* field = view()->header()->hexField();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("44"));
    for (int k : {Qt::Key_Z, Qt::Key_Y}) {
        QTest::keyClick(field, Qt::Key(k), Qt::ControlModifier);
        EXPECT_EQ(hex(), "#112233");
    }
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(hex(), "#112233");
    key(Qt::Key_Escape);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hex(), "#6E56CF");
}

} // namespace
