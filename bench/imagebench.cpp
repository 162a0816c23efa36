// Times what the panel and `huewick-cli image` do with an image, in two parts: decoding (Qt's
// reader at the size ImageDecoder asks for, and its reduction to the small linear-light copy)
// and the colour extraction on that copy. Prints the median of several runs of each, in ms.
// Usage: huewick-image-bench FILE... (scripts/measure-image.sh makes the files and runs it beside
// ImageMagick).
#include "palette/dominantcolors.h"
#include "platform/imagedecoder.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace huewick;

namespace {

constexpr int kRuns = 7;

// The median time of `runs` calls, in milliseconds.
double medianMs(const std::function<void()>& work, int runs = kRuns) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {}); // only figures
    QGuiApplication app(argc, argv);
    const ImageDecoder decoder;
    std::printf("%-22s %12s %14s %12s %12s %8s\n", "file", "size", "full decode", "decode", "extract",
                "colors");
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QSize size = QImageReader(path).size();
        // For scale: Qt decoding the whole image at its own size, as a viewer would.
        const double full = medianMs([&] { QImage image(path); }, 3);
        DecodedImage decoded;
        const double decode =
            medianMs([&] { decoded = decoder.decodeFile(path, DominantColors::kSampleSide); });
        if (decoded.failure != DecodedImage::Failure::none) {
            std::fprintf(stderr, "%s: not decoded\n", argv[i]);
            return 1;
        }
        std::vector<ImageColor> colors;
        const double extract = medianMs([&] { colors = DominantColors::extract(decoded.reduced, 8); });
        const QString name = path.section(u'/', -1);
        std::printf("%-22s %5dx%-6d %11.1f ms %9.1f ms %9.1f ms %8zu\n", name.toLocal8Bit().constData(),
                    size.width(), size.height(), full, decode, extract, colors.size());
    }
    return 0;
}
