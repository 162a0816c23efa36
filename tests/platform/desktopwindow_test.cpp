// Where a window of ours may go: the screen less the docks' struts, and a logical area whose every
// window lies in whole device pixels of the screen at fractional and large scales.
#include "platform/desktopwindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using huewick::DesktopWindow;

namespace {

using Strut = DesktopWindow::Strut;

// A bar along one edge of the whole root, `width` deep, from `start` to `end` along it.
Strut bottomBar(uint32_t depth, uint32_t start, uint32_t end) {
    return {0, 0, 0, depth, 0, 0, 0, 0, 0, 0, start, end};
}
Strut topBar(uint32_t depth, uint32_t start, uint32_t end) {
    return {0, 0, depth, 0, 0, 0, 0, 0, start, end, 0, 0};
}
Strut leftDock(uint32_t depth, uint32_t start, uint32_t end) {
    return {depth, 0, 0, 0, start, end, 0, 0, 0, 0, 0, 0};
}
Strut rightDock(uint32_t depth, uint32_t start, uint32_t end) {
    return {0, depth, 0, 0, 0, 0, start, end, 0, 0, 0, 0};
}

TEST(DesktopWindow, TheDocksStrutsComeOffTheScreensTheyCover) {
    struct Case {
        const char* what;
        QRect screen;
        QSize root;
        std::vector<Strut> struts;
        QRect expected;
    };
    const QSize single(1600, 1000);
    const QSize pair(3200, 1000); // two 1600x1000 screens side by side
    const std::vector<Case> cases{
        {"no docks", QRect(0, 0, 1600, 1000), single, {}, QRect(0, 0, 1600, 1000)},
        {"i3bar at the bottom",
         QRect(0, 0, 1600, 1000),
         single,
         {bottomBar(20, 0, 1599)},
         QRect(0, 0, 1600, 980)},
        {"tint2 at the top and a dock on the left",
         QRect(0, 0, 1600, 1000),
         single,
         {topBar(30, 0, 1599), leftDock(48, 30, 999)},
         QRect(48, 30, 1552, 970)},
        {"a short dock on the right still cuts its edge",
         QRect(0, 0, 1600, 1000),
         single,
         {rightDock(40, 400, 599)},
         QRect(0, 0, 1560, 1000)},
        {"a bar on the right screen of two: the left one keeps its bottom",
         QRect(0, 0, 1600, 1000),
         pair,
         {bottomBar(20, 1600, 3199)},
         QRect(0, 0, 1600, 1000)},
        {"the same bar on the right screen",
         QRect(1600, 0, 1600, 1000),
         pair,
         {bottomBar(20, 1600, 3199)},
         QRect(1600, 0, 1600, 980)},
        {"_NET_WM_STRUT alone: the whole edge",
         QRect(0, 0, 1600, 1000),
         single,
         {{0, 0, 0, 24, 0, 0x7fffffff, 0, 0x7fffffff, 0, 0x7fffffff, 0, 0x7fffffff}},
         QRect(0, 0, 1600, 976)},
        {"a dock over all of the screen leaves it whole",
         QRect(0, 0, 1600, 1000),
         single,
         {leftDock(1600, 0, 999)},
         QRect(0, 0, 1600, 1000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopWindow::screenLessStruts(c.screen, c.root, c.struts), c.expected) << c.what;
}

// Where Qt rounds a screen's logical size (1600 at 1.5 is 1067, whose 1.5 times is 1600.5), the
// area is what whole device pixels of the screen hold.
TEST(DesktopWindow, TheLogicalAreaHoldsOnlyWholeDevicePixels) {
    struct Case {
        const char* what;
        QRect qtLogical; // the screen as Qt gives it
        QPoint origin;
        qreal scale;
        QRect expected;
    };
    const std::vector<Case> cases{
        {"scale 1 as it is", QRect(0, 32, 1920, 1048), QPoint(0, 0), 1, QRect(0, 32, 1920, 1048)},
        {"1600x1000 at 1.5", QRect(0, 0, 1067, 667), QPoint(0, 0), 1.5, QRect(0, 0, 1066, 666)},
        {"1600x1000 at 3", QRect(0, 0, 533, 333), QPoint(0, 0), 3, QRect(0, 0, 532, 332)},
        {"a second screen at 1.5", QRect(1600, 0, 1067, 667), QPoint(1600, 0), 1.5,
         QRect(1600, 0, 1066, 666)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopWindow::logicalInside(DesktopWindow::deviceWithin(c.qtLogical, c.origin, c.scale),
                                               c.origin, c.scale),
                  c.expected)
            << c.what;

    // Every window placed in the area, at its far edges, ends inside the screen's device pixels
    // the way Qt maps it: the position and the size each rounded.
    const auto qtRound = [](double v) { return int(std::lround(v)); };
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 3.0})
        for (const QSize device :
             {QSize(1600, 1000), QSize(1366, 768), QSize(3840, 2160), QSize(1601, 999)}) {
            const QRect qtLogical(0, 0, qtRound(device.width() / scale), qtRound(device.height() / scale));
            const QRect area =
                DesktopWindow::logicalInside(DesktopWindow::deviceWithin(qtLogical, {}, scale), {}, scale);
            ASSERT_GE(area.width(), int(device.width() / scale) - 2) << scale << " " << device.width();
            ASSERT_GE(area.height(), int(device.height() / scale) - 2) << scale << " " << device.height();
            for (const int width : {448, 301, area.width()})
                for (const int x : {area.left(), area.right() + 1 - width}) {
                    const int deviceLeft = qtRound(x * scale);
                    EXPECT_GE(deviceLeft, 0) << "scale " << scale << ", x " << x;
                    EXPECT_LE(deviceLeft + qtRound(width * scale), device.width())
                        << "scale " << scale << ", screen " << device.width() << ", x " << x << ", width "
                        << width;
                }
            for (const int height : {680, 333, area.height()})
                EXPECT_LE(qtRound((area.bottom() + 1 - height) * scale) + qtRound(height * scale),
                          device.height())
                    << "scale " << scale << ", screen " << device.height() << ", height " << height;
        }
}

} // namespace
