// Runs ColorSamplerService once and prints how it ended, one line on standard output:
// "picked #RRGGBB", "cancelled" or "unavailable"; "picker shown" on standard error when the sampler
// says its picker is on screen. For trying the sampler by hand, e.g. under Xvfb. With
// HUEWICK_MANUAL_TOOLTIP=x,y a tooltip shows at that point of the screen when the sampling starts,
// as the Sample button's does under the pointer that clicked it.
#include "platform/colorsamplerservice.h"

#include <QApplication>
#include <QTimer>
#include <QToolTip>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    huewick::ColorSamplerService service;
    int status = 0;
    QObject::connect(&service, &huewick::ColorSamplerService::pickerShown, [] {
        std::fprintf(stderr, "picker shown\n");
        std::fflush(stderr);
    });
    const QStringList tip = qEnvironmentVariable("HUEWICK_MANUAL_TOOLTIP").split(u',');
    const int tipDelay = tip.size() == 2 ? 600 : 0;
    if (tip.size() == 2)
        QTimer::singleShot(0, &app, [tip] {
            QToolTip::showText(QPoint(tip[0].toInt(), tip[1].toInt()),
                               QStringLiteral("A tooltip over the screen, long enough to cover a wide area"));
        });
    QTimer::singleShot(tipDelay, &app, [&] {
        service.sample([&](huewick::SampleResult result) {
            switch (result.outcome) {
            case huewick::SampleOutcome::picked:
                std::printf("picked %s\n", result.color ? result.color->hex().c_str() : "?");
                break;
            case huewick::SampleOutcome::cancelled:
                std::printf("cancelled\n");
                break;
            case huewick::SampleOutcome::unavailable:
                std::printf("unavailable\n");
                status = 3;
                break;
            }
            std::fflush(stdout);
            app.quit();
        });
    });
    app.exec();
    return status;
}
