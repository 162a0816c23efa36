// Runs ColorSamplerService once and prints how it ended, one line on standard output:
// "picked #RRGGBB", "cancelled" or "unavailable"; "picker shown" on standard error when the sampler
// says its picker is on screen. For trying the sampler by hand, e.g. under Xvfb.
#include "platform/colorsamplerservice.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    huewick::ColorSamplerService service;
    int status = 0;
    QObject::connect(&service, &huewick::ColorSamplerService::pickerShown, [] {
        std::fprintf(stderr, "picker shown\n");
        std::fflush(stderr);
    });
    QMetaObject::invokeMethod(
        &app,
        [&] {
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
        },
        Qt::QueuedConnection);
    app.exec();
    return status;
}
