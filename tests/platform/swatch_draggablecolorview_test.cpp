/*
 * Drives a DraggableColorView with synthetic Qt events and checks what comes out: clicks run,
 * drags started, menus opened, texts, and painted pixels. CountingSwatch overrides the hooks for
 * the menu and the drag so that they only count, and Fixture joins such a swatch to a click
 * counter. Events are delivered synchronously with sendEvent, so most counters can be read
 * straight after a call; the accessible press is the exception and needs the event loop. main
 * creates the QApplication before the tests run, because no widget can exist without it.
 */
#include "platform/draggablecolorview.h"
#include "platform/nativecolorswatch.h"
#include "platform/qcolorconversion.h"
#include "testnames.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace huewick;

namespace {

// Counts drags instead of running a real drag loop.
class CountingSwatch : public DraggableColorView {
  public:
    using DraggableColorView::DraggableColorView;
    int drags = 0;
    // Stays an arrow unless an override cursor is already in place when the drag hook is called.
    Qt::CursorShape cursorDuringDrag = Qt::ArrowCursor;

    int menus = 0;
    // In global coordinates, as the menu test compares it with mapToGlobal results.
    QPoint menuAt;

  protected:
    void showMenu(const QPoint& at) override {
        ++menus;
        menuAt = at;
    }
    void startColorDrag() override {
        ++drags;
        if (QCursor* cursor = QApplication::overrideCursor())
            cursorDuringDrag = cursor->shape();
    }
};

// Initialised before main creates the QApplication, so nothing here may depend on one.
const RGBAColor kViolet = *RGBAColor::fromHex("#6E56CF");

struct Fixture {
    int clicks = 0;
    // The click action captures this, so a Fixture must stay where it was built: a copy's swatch
    // would count into the original.
    CountingSwatch swatch{kViolet, QStringLiteral("Violet"), 10, [this] { ++clicks; }};
    Fixture() { swatch.resize(60, 60); }

    // `button` is the one that changed and `held` the state after the event: a press includes its
    // own button, a release no longer does, and a move changes none.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, at, swatch.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&swatch, &event);
    }
    void press(QPointF at) { send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void move(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton); }
    void release(QPointF at) { send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }
};

struct Gesture {
    const char* what;
    // Each offset counts from the press, not from the move before: {2, 0}, {4, 0} ends 4 points
    // away, not 6.
    std::vector<QPointF> moves; // offsets from the press at (20, 20)
    int clicks;
    int drags;
};

class SwatchGesture : public ::testing::TestWithParam<Gesture> {};

TEST_P(SwatchGesture, ClickOrDrag) {
    const Gesture& gesture = GetParam();
    Fixture f;
    const QPointF start(20, 20);
    f.press(start);
    for (QPointF offset : gesture.moves)
        f.move(start + offset);
    // back() on an empty vector is undefined, so a gesture without moves releases where it
    // pressed.
    f.release(start + (gesture.moves.empty() ? QPointF() : gesture.moves.back()));
    EXPECT_EQ(f.clicks, gesture.clicks) << gesture.what;
    EXPECT_EQ(f.swatch.drags, gesture.drags) << gesture.what;
}

// The limit is inclusive and measured in a straight line from the press: 1.8 and 2.4 give the root
// of 3.24 + 5.76, exactly 3. The wobble case steps more than 3 points between moves, (1, 1) to
// (-2, 2) being about 3.16, yet stays a click because no position is further than 3 from the
// start.
INSTANTIATE_TEST_SUITE_P(
    Gestures, SwatchGesture,
    ::testing::Values(Gesture{"no movement", {}, 1, 0}, Gesture{"exactly 3 points across", {{3, 0}}, 1, 0},
                      Gesture{"exactly 3 points diagonally (1.8, 2.4)", {{1.8, 2.4}}, 1, 0},
                      Gesture{"wobble within 3 points", {{1, 1}, {-2, 2}, {0, -3}}, 1, 0},
                      Gesture{"3.5 points", {{3.5, 0}}, 0, 1},
                      Gesture{
                          "further drags after the drag began", {{2, 0}, {4, 0}, {10, 5}, {30, 30}}, 0, 1},
                      Gesture{"back to the start after a drag", {{5, 0}, {0, 0}}, 0, 1}),
    huewick::test::NamedByWhat());

TEST(DraggableColorView, NewPressAfterADragStartsAfresh) {
    Fixture f;
    f.press({10, 10});
    f.move({20, 10});
    f.release({20, 10});
    ASSERT_EQ(f.swatch.drags, 1);
    ASSERT_EQ(f.clicks, 0);
    f.press({10, 10});
    f.release({10, 10});
    EXPECT_EQ(f.clicks, 1);
    f.press({10, 10});
    f.move({10, 20});
    // Counted before any release: the drag starts during the move itself.
    EXPECT_EQ(f.swatch.drags, 2) << "each press may start one drag";
    EXPECT_EQ(f.swatch.cursorDuringDrag, Qt::ClosedHandCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the closed hand is popped after the drag";
}

TEST(DraggableColorView, MovesWithoutAPressAndOtherButtonsDoNothing) {
    Fixture f;
    // The move reports the left button as held, so this shows that a held button without a
    // preceding press is not enough.
    f.move({40, 40});
    f.send(QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    f.send(QEvent::MouseButtonRelease, {10, 10}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.swatch.drags, 0);
}

TEST(DraggableColorView, KeyboardAndAccessibilityPressRunTheClickOnce) {
    Fixture f;
    f.swatch.show();
    f.swatch.setFocus();
    QTest::keyClick(&f.swatch, Qt::Key_Space);
    EXPECT_EQ(f.clicks, 1);
    QTest::keyClick(&f.swatch, Qt::Key_Return);
    EXPECT_EQ(f.clicks, 2);
    QTest::keyClick(&f.swatch, Qt::Key_Enter);
    EXPECT_EQ(f.clicks, 3);

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&f.swatch);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    ASSERT_NE(accessible->actionInterface(), nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt's accessible press is an animated click: it lands a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.clicks == 4; }, 2000));
    // Leaves time for a second, late click to show up before the count is checked again.
    QTest::qWait(300);
    EXPECT_EQ(f.clicks, 4) << "exactly once";
    EXPECT_EQ(f.swatch.drags, 0);
}

TEST(DraggableColorView, TextsFollowTheLabelAndColor) {
    Fixture f;
    EXPECT_EQ(f.swatch.toolTip(), QStringLiteral("Violet \u2014 click to copy, drag to use"));
    EXPECT_EQ(f.swatch.accessibleName(), QStringLiteral("Violet #6E56CF"));
    EXPECT_EQ(f.swatch.accessibleDescription(),
              QStringLiteral("Click to copy this color, or drag it into a compatible color control."));
    EXPECT_EQ(f.swatch.cursor().shape(), Qt::OpenHandCursor);

    // The temporary is gone after this statement, so the widget must hold the new texts itself.
    NativeColorSwatch{*RGBAColor::fromHex("#FFFFFF"), QStringLiteral("White"), 8, nullptr}.updateView(
        &f.swatch);
    EXPECT_EQ(f.swatch.toolTip(), QStringLiteral("White \u2014 click to copy, drag to use"));
    EXPECT_EQ(f.swatch.accessibleName(), QStringLiteral("White #FFFFFF"));
}

TEST(DraggableColorView, PaintsItsColorAndANewColorAfterAnUpdate) {
    Fixture f;
    QImage image = f.swatch.grab().toImage();
    // The centre of the 60 by 60 swatch, well away from the border.
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0x6E, 0x56, 0xCF));
    int clicked = 0;
    NativeColorSwatch{*RGBAColor::fromHex("#2E8B57"), QStringLiteral("Green"), 10, [&] { ++clicked; }}
        .updateView(&f.swatch);
    image = f.swatch.grab().toImage();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0x2E, 0x8B, 0x57));
    // The border is drawn over the edge, darker than the fill on a light window.
    EXPECT_NE(image.pixelColor(30, 0), QColor(0x2E, 0x8B, 0x57));
    f.press({5, 5});
    f.release({5, 5});
    EXPECT_EQ(clicked, 1) << "the updated click action runs";
    EXPECT_EQ(f.clicks, 0);
}

} // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin on construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // also when the build lists the tests
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

namespace {

TEST(DraggableColorViewMenu, RightClickOrTheMenuKeyOpensTheMenuAndNeverClicks) {
    Fixture f;
    f.swatch.show();
    // Without entries there is no menu.
    QContextMenuEvent none(QContextMenuEvent::Mouse, QPoint(5, 5), f.swatch.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&f.swatch, &none);
    EXPECT_EQ(f.swatch.menus, 0);

    int chosen = 0;
    f.swatch.setMenuActions({{QStringLiteral("Copy Hex"), [&] { ++chosen; }}});
    f.send(QEvent::MouseButtonPress, QPointF(5, 5), Qt::RightButton, Qt::RightButton);
    f.send(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton, Qt::NoButton);
    QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(5, 5), f.swatch.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&f.swatch, &mouse);
    EXPECT_EQ(f.swatch.menus, 1);
    EXPECT_EQ(f.swatch.menuAt, f.swatch.mapToGlobal(QPoint(5, 5)));
    // The key event carries (0, 0) for both positions, so a menu at the swatch's centre proves
    // that they are not used.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(&f.swatch, &key);
    EXPECT_EQ(f.swatch.menus, 2);
    EXPECT_EQ(f.swatch.menuAt, f.swatch.mapToGlobal(f.swatch.rect().center()));
    EXPECT_EQ(f.clicks, 0);
    // showMenu is overridden to count only, so opening the menu must not run an entry by itself.
    EXPECT_EQ(chosen, 0);
}

} // namespace
