// huewick-adjust-latency: how long the panel takes from a pointer motion on an Adjust slider to
// the painted panel, over a drag across the whole track, and, for comparison, from a typed colour
// to the painted panel. Run by scripts/measure-adjust-latency.sh on a virtual X server; prints
// figures only.
//
// Each step is timed in two parts: the event's own work (the model's new palette, and every view
// that follows it updating itself, all synchronous) and the paint that follows (the panel's
// repaint and its flush to the window system, done when the panel's update request has been
// handled). The palette generation alone is timed too, for where the time goes.
#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "palette/palettegenerator.h"
#include "ui/adjust/adjustview.h"
#include "ui/adjust/channelslider.h"
#include "ui/panel/captureheader.h"
#include "ui/panel/huewickview.h"
#include "ui/panel/panelpage.h"
#include "ui/panel/utilityfooter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace huewick;
using Clock = std::chrono::steady_clock;

namespace {

// Notes when the panel's window handles an update request (its repaint and flush).
class PaintWatch : public QObject {
  public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            painted = true;
        return false;
    }
};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void waitForPaint(PaintWatch& watch) {
    QElapsedTimer guard;
    guard.start();
    while (!watch.painted && guard.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Done once the update request's handler (paint and flush) has returned.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

struct Figures {
    std::vector<double> work, total;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto last = static_cast<double>(v.size() - 1);
    const auto i = std::min(v.size() - 1, static_cast<std::size_t>(std::lround(p * last)));
    return v[i];
}

void print(const char* what, const Figures& f) {
    std::printf("%-28s n=%4zu  total p50 %6.2f ms  p95 %6.2f ms  max %6.2f ms   (event's work p50 %5.2f "
                "p95 %5.2f; paint p50 %5.2f)\n",
                what, f.total.size(), percentile(f.total, 0.5), percentile(f.total, 0.95),
                *std::max_element(f.total.begin(), f.total.end()), percentile(f.work, 0.5),
                percentile(f.work, 0.95), percentile(f.total, 0.5) - percentile(f.work, 0.5));
}

Figures drag(ChannelSlider* slider, QWidget* window, PaintWatch& watch) {
    Figures f;
    const QRectF track = slider->trackRect();
    const double y = slider->height() / 2.0;
    auto send = [&](QEvent::Type type, double x, Qt::MouseButtons buttons) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, slider->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(slider, &event);
    };
    send(QEvent::MouseButtonPress, track.left(), Qt::LeftButton);
    watch.painted = false;
    waitForPaint(watch);
    const int steps = static_cast<int>(track.width());
    for (int step = 1; step <= steps; ++step) {
        const double x = track.left() + step;
        watch.painted = false;
        const auto t0 = Clock::now();
        send(QEvent::MouseMove, x, Qt::LeftButton);
        const auto t1 = Clock::now();
        window->update(); // nothing is skipped if a step happened to change no pixel
        waitForPaint(watch);
        const auto t2 = Clock::now();
        f.work.push_back(ms(t1 - t0));
        f.total.push_back(ms(t2 - t0));
    }
    send(QEvent::MouseButtonRelease, track.right(), Qt::NoButton);
    waitForPaint(watch);
    return f;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string tab = "studio";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--tab") == 0)
            tab = argv[i + 1];

    QTemporaryDir dir;
    HuewickModel::Services services{PalettePersistence(dir.path() + "/saved.json"), nullptr, nullptr,
                                    nullptr};
    HuewickModel model(*RGBAColor::fromHex("#6E56CF"), std::move(services));
    if (tab == "themes")
        model.setSelectedTab(WorkspaceTab::themes);
    else if (tab == "saved")
        model.setSelectedTab(WorkspaceTab::saved);
    QWidget window;
    HuewickView* view = HuewickView::hostIn(&window, &model);
    window.show();
    PaintWatch watch;
    window.installEventFilter(&watch);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 800)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    std::printf("scale %.2g, %s workspace shown\n", window.devicePixelRatioF(), tab.c_str());

    // Typing a colour: what the header's field does on Return, to the first painted frame.
    Figures typed;
    for (int i = 0; i < 60; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", (i * 37) % 256, (i * 91 + 40) % 256,
                      (i * 53 + 90) % 256);
        watch.painted = false;
        const auto t0 = Clock::now();
        (void)model.setSourceFromText(QString::fromLatin1(hex));
        const auto t1 = Clock::now();
        waitForPaint(watch);
        const auto t2 = Clock::now();
        typed.work.push_back(ms(t1 - t0));
        typed.total.push_back(ms(t2 - t0));
        // Let the name's and hex's transitions end, as between two colours a person types.
        settle.restart();
        while (settle.elapsed() < 40)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    (void)model.setSourceFromText(QStringLiteral("#6E56CF"));
    settle.restart();
    while (settle.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    print("typing a colour", typed);

    model.adjustment().open();
    settle.restart();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    AdjustView* adjust = view->adjustView();
    print("drag across hue", drag(adjust->slider(OklchChannel::hue), &window, watch));
    print("drag across chroma", drag(adjust->slider(OklchChannel::chroma), &window, watch));
    print("drag across lightness", drag(adjust->slider(OklchChannel::lightness), &window, watch));

    // Where the time goes: each part of the panel painted on its own into an image of the
    // screen's pixel ratio, after a step of lightness (its tracks made again: the held channels
    // changed).
    struct Part {
        const char* name;
        QWidget* widget;
    } parts[] = {
        {"header", view->header()},
        {"adjust page", view->adjustPage()},
        {"chroma slider", view->adjustView()->slider(OklchChannel::chroma)},
        {"alpha slider", view->adjustView()->slider(OklchChannel::alpha)},
        {"lightness field", reinterpret_cast<QWidget*>(view->adjustView()->field(OklchChannel::lightness))},
        {"workspace", view->currentWorkspace()},
        {"footer", view->footer()}};
    const double dpr = window.devicePixelRatioF();
    for (const Part& part : parts) {
        std::vector<double> paint;
        for (int i = 0; i < 40; ++i) {
            model.adjustment().setValue(OklchChannel::lightness, 0.4 + 0.005 * i);
            QImage image(part.widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            const auto t0 = Clock::now();
            part.widget->render(&image);
            paint.push_back(ms(Clock::now() - t0));
        }
        std::printf("  paint of the %-14s n=%4zu  p50 %6.2f ms  p95 %6.2f ms\n", part.name, paint.size(),
                    percentile(paint, 0.5), percentile(paint, 0.95));
    }

    // The palette generation alone, for the colours of a hue drag.
    PaletteGenerator generator;
    std::vector<double> generate;
    for (int h = 0; h < 360; ++h) {
        const RGBAColor c = OklchChannels{0.54, 0.18, double(h), 1}.color();
        const auto t0 = Clock::now();
        const GeneratedPalette p = generator.generate(c);
        generate.push_back(ms(Clock::now() - t0));
        if (p.sourceName.empty())
            return 1;
    }
    std::printf("%-28s n=%4zu  p50 %6.3f ms  p95 %6.3f ms\n", "palette generation alone", generate.size(),
                percentile(generate, 0.5), percentile(generate, 0.95));
    return 0;
}
