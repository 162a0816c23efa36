// Where the loupe draws its magnifier and hex label: wholly on the screen wherever the pointer is.
#include "platform/loupeoverlay.h"

#include <gtest/gtest.h>

using huewick::LoupeOverlay;

namespace {

TEST(LoupeOverlayLayout, MagnifierAndLabelStayOnTheScreenInEveryCornerAndAtEveryEdge) {
    const QSizeF screen(640, 480);
    const QSizeF label(92, 26);
    const QRectF onScreen(QPointF(0, 0), screen);
    struct Case {
        const char* where;
        QPointF centre;
    };
    for (const Case& c :
         {Case{"top left", {0.5, 0.5}}, Case{"top right", {639.5, 0.5}}, Case{"bottom left", {0.5, 479.5}},
          Case{"bottom right", {639.5, 479.5}}, Case{"left edge", {2.5, 240}},
          Case{"right edge", {637.5, 240}}, Case{"top edge", {320, 3.5}}, Case{"bottom edge", {320, 476.5}},
          Case{"middle", {320, 240}}}) {
        const LoupeOverlay::MagnifierLayout layout = LoupeOverlay::magnifierLayout(c.centre, label, screen);
        // The rim is drawn 2.5 px outside the circle's square.
        EXPECT_TRUE(onScreen.contains(layout.circle.adjusted(-3, -3, 3, 3))) << c.where << ": magnifier cut";
        EXPECT_TRUE(onScreen.contains(layout.label)) << c.where << ": label cut";
        EXPECT_EQ(layout.label.size(), label) << c.where;
        EXPECT_FALSE(layout.label.intersects(layout.circle)) << c.where << ": label over the magnifier";
    }
    // Away from the edges the magnifier is centred on the pixel, the label under it.
    const auto middle = LoupeOverlay::magnifierLayout({320, 240}, label, screen);
    EXPECT_EQ(middle.circle.center(), QPointF(320, 240));
    EXPECT_GT(middle.label.top(), middle.circle.bottom());
    EXPECT_EQ(middle.label.center().x(), 320);
}

} // namespace
