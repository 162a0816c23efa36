// Where the loupe draws its magnifier and hex label: wholly on the screen wherever the pointer is;
// and that its first frame, reported once as the loupe shown, has them all.
#include "platform/loupeoverlay.h"

#include "services_testsupport.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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

// Keeps a copy of the window's first frame as it reached the screen (the offscreen platform's
// screen holds what each window flushed).
class FirstFrameCopy : public QObject {
  public:
    explicit FirstFrameCopy(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    std::optional<QImage> frame;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_asked) {
            m_asked = true;
            // Queued: the paint and its flush are done by then, and nothing else is painted yet.
            QTimer::singleShot(0, this, [this] { frame = grabWindow(m_window); });
        }
        return false;
    }

  public:
    static QImage grabWindow(QWidget* window) {
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

  private:
    QWidget* m_window;
    bool m_asked = false;
};

// The first frame has the frozen screen, the magnifier and the hex label, and it is reported as
// the loupe shown, once.
TEST(LoupeOverlayFrames, TheFirstFrameHasTheMagnifierAndTheHexLabelAndIsReportedOnce) {
    huewick::test::app();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QColor background(0x33, 0x66, 0x99);
    QImage grab(screen->geometry().size(), QImage::Format_RGB32);
    grab.fill(background);
    LoupeOverlay overlay(screen, grab, 1.0);
    const QPoint focus(grab.width() / 2, grab.height() / 3);
    overlay.setFocusPixel(focus);
    int shown = 0;
    QObject::connect(&overlay, &LoupeOverlay::firstFramePainted, [&] { ++shown; });
    FirstFrameCopy first(&overlay);
    overlay.show();
    ASSERT_TRUE(huewick::test::waitUntil([&] { return first.frame.has_value(); })) << "never painted";
    ASSERT_TRUE(huewick::test::waitUntil([&] { return shown > 0; })) << "never reported shown";
    ASSERT_EQ(first.frame->size(), grab.size());

    // Where the label goes: under the magnifier, centred, about 26 high; its left end is the dark pill.
    const auto layout = LoupeOverlay::magnifierLayout(QPointF(focus) + QPointF(0.5, 0.5), QSizeF(92, 26),
                                                      QSizeF(grab.size()));
    const QPoint pill(int(layout.label.center().x()) - 36, int(layout.label.center().y()));
    const QPoint rim(int(layout.circle.center().x()), int(layout.circle.top()));
    const QPoint far(8, grab.height() - 8);
    const auto dark = [](QColor c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; };
    EXPECT_EQ(first.frame->pixelColor(far), background) << "the frozen screen is not in the first frame";
    EXPECT_EQ(first.frame->pixelColor(rim), QColor(Qt::white)) << "the magnifier is not in the first frame";
    EXPECT_TRUE(dark(first.frame->pixelColor(pill)))
        << "no label in the first frame: " << first.frame->pixelColor(pill).name().toStdString();
    huewick::test::waitUntil([] { return false; }, 100);
    EXPECT_EQ(shown, 1) << "reported more than once";
    overlay.dismiss();
}

} // namespace
