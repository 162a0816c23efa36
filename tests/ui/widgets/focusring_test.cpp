#include "../uitestsupport.h"

#include "platform/draggablecolorview.h"
#include "ui/widgets/focusring.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

#include <memory>

using namespace huewick;
using namespace huewick::testing;

namespace {

// A window with one swatch and one button, each in a container as wide as it (as a swatch fills
// its cell), on a light or a dark desktop palette.
struct RingFixture {
    explicit RingFixture(const QPalette& palette, const QColor& swatchColor) {
        root.setPalette(palette);
        root.setFixedSize(200, 120);
        auto* cell = new QWidget(&root);
        cell->setGeometry(20, 20, 80, 40);
        swatch = new DraggableColorView(fromQColor(swatchColor), QStringLiteral("Left"), 10, nullptr, cell);
        swatch->setGeometry(cell->rect());
        button = new ui::PanelButton(ui::PanelButton::Kind::prominent, QStringLiteral("Save"), &root);
        button->setTint(swatchColor, ui::readableOn(fromQColor(swatchColor)));
        button->setGeometry(120, 20, 60, 28);
        ring = ui::FocusRing::install(&root);
        showAndWait(&root);
    }
    static RGBAColor fromQColor(const QColor& c) { return RGBAColor{c.redF(), c.greenF(), c.blueF(), 1.0}; }
    QImage shot() { return root.grab().toImage(); }

    QWidget root;
    DraggableColorView* swatch;
    ui::PanelButton* button;
    ui::FocusRing* ring;
};

QPalette desktopPalette(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x2A, 0x2A, 0x2E) : QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF2, 0xF2, 0xF2) : QColor(0x10, 0x10, 0x10));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    return palette;
}

// The indicator around a keyboard-focused swatch and button: 2 points or more of a colour that
// differs by 3:1 from the window it covers, on swatches of every lightness, light and dark
// desktops alike, the control itself untouched; none after a click.
TEST(FocusRing, ShowsOnEveryColorOutsideTheControlAndOnlyForTheKeyboard) {
    for (const bool dark : {false, true})
        for (const char* hex :
             {"#1D6AD4", "#FFFF00", "#000000", "#FFFFFF", "#EFEFEF", "#2A2A2E", "#3084C6"}) {
            const QColor color(QString::fromLatin1(hex));
            RingFixture f(desktopPalette(dark), color);
            const QColor window = f.root.palette().color(QPalette::Window);
            const std::string what = std::string(dark ? "dark " : "light ") + hex;
            for (QWidget* control : {static_cast<QWidget*>(f.swatch), static_cast<QWidget*>(f.button)}) {
                if (QWidget* focused = QApplication::focusWidget())
                    focused->clearFocus(); // the window gave the first control the focus
                spin(5);
                const QImage before = f.shot();
                control->setFocus(Qt::TabFocusReason);
                spin(5);
                EXPECT_EQ(f.ring->target(), control) << what;
                const QImage after = f.shot();
                const QRect box(control->mapTo(&f.root, QPoint()), control->size());
                // Across the middle of each side, the band outside the control: at least two
                // pixels in a row that stand out 3:1 from the window.
                const QPoint middle = box.center();
                const struct {
                    QPoint from;
                    QPoint step;
                } sides[] = {{{middle.x(), box.top() - 1}, {0, -1}},
                             {{middle.x(), box.bottom() + 1}, {0, 1}},
                             {{box.left() - 1, middle.y()}, {-1, 0}},
                             {{box.right() + 1, middle.y()}, {1, 0}}};
                for (const auto& side : sides) {
                    int standingOut = 0;
                    for (int i = 0; i < ui::FocusRing::kReach; ++i) {
                        const QPoint at = side.from + side.step * i;
                        if (ui::contrast(after.pixelColor(at), window) >= 3.0)
                            ++standingOut;
                    }
                    EXPECT_GE(standingOut, 2) << what << " " << control->metaObject()->className();
                }
                // The control's own pixels are as they were.
                for (const QPoint at :
                     {box.center(), box.topLeft() + QPoint(12, 12), box.bottomRight() - QPoint(12, 12)})
                    EXPECT_EQ(after.pixelColor(at), before.pixelColor(at)) << what;
            }
            // A click moves the focus without a ring.
            QTest::mouseClick(f.swatch, Qt::LeftButton, Qt::NoModifier, f.swatch->rect().center());
            spin(5);
            EXPECT_FALSE(f.ring->isVisible()) << what;
            EXPECT_EQ(f.shot().pixelColor(f.swatch->mapTo(&f.root, QPoint(40, -2))), window) << what;
        }
}

// The ring follows its control when it moves, and is not something screen readers list.
TEST(FocusRing, FollowsItsControlAndIsNotInTheAccessibleTree) {
    RingFixture f(desktopPalette(false), QColor(0x1D, 0x6A, 0xD4));
    f.button->setFocus(Qt::BacktabFocusReason);
    spin(5);
    f.button->move(110, 60);
    spin(5);
    EXPECT_EQ(f.ring->geometry(),
              f.button->geometry().adjusted(-ui::FocusRing::kReach, -ui::FocusRing::kReach,
                                            ui::FocusRing::kReach, ui::FocusRing::kReach));
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&f.root);
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_NE(root->child(i)->object(), f.ring);
}

} // namespace
