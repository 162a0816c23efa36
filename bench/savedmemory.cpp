// What a saved-palette list costs in memory once it is loaded: writes a saved file, loads it as
// the app does (PalettePersistence::load), and prints the heap the list keeps, what the load
// left free inside malloc, and what the process holds before and after malloc_trim; then the same
// after one palette more is saved to the file (PalettePersistence::update). Two files: the one
// scripts/measure-startup.sh opens (1,000 palettes of 60 made-up colours, 12.5 MB) and 1,000
// palettes as Save + Install writes them (the generator's colours), each measured in a process of
// its own, so that neither inherits what the other left in malloc. Figures only; nothing here
// passes or fails.
// Usage: huewick-saved-memory [saved-palettes.json]   (a file given is measured alone; it is
// written to, one palette more)
#include "benchpalettes.h"
#include "persistence/jsoncodec.h"
#include "persistence/palettepersistence.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace huewick;

// The file of scripts/measure-startup.sh: ids "tone.N", names "Color N", the same channels.
std::vector<SavedPalette> madeUpPalettes() {
    std::vector<SavedPalette> list;
    for (int i = 0; i < 1000; ++i) {
        std::vector<NamedColor> colors;
        colors.reserve(60);
        for (int c = 0; c < 60; ++c)
            colors.push_back({"tone." + std::to_string(c), "Color " + std::to_string(c),
                              RGBAColor::fromStoredChannels((i % 256) / 255.0, c / 60.0, 0.5, 1),
                              std::nullopt});
        Uuid id;
        id.bytes[14] = static_cast<std::uint8_t>((i + 1) >> 8);
        id.bytes[15] = static_cast<std::uint8_t>(i + 1);
        list.push_back({id, "Palette " + std::to_string(i), *JsonCodec::parseDate("2025-03-04T09:41:00Z"),
                        RGBAColor::fromStoredChannels((i % 256) / 255.0, 0.4, 0.6, 1), colors});
    }
    return list;
}

long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double mib(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

void measure(const char* label, const QString& path) {
    const std::size_t fileBytes = static_cast<std::size_t>(QFile(path).size());
    malloc_trim(0);
    const struct mallinfo2 before = mallinfo2();
    const long rssBefore = residentKiB();
    {
        PalettePersistence::LoadResult loaded = PalettePersistence(path).load();
        if (!loaded.value) {
            std::fprintf(stderr, "%s: %s\n", label, qPrintable(loaded.error));
            return;
        }
        const struct mallinfo2 after = mallinfo2();
        const long rssAfter = residentKiB();
        std::size_t colors = 0;
        for (const SavedPalette& p : *loaded.value)
            colors += p.colors.size();
        malloc_trim(0);
        const long rssTrimmed = residentKiB();
        std::printf("%s: %zu palettes, %zu colours, file %.1f MiB\n", label, loaded.value->size(), colors,
                    mib(double(fileBytes)));
        std::printf("  heap the list keeps    %6.2f MiB (%.1f bytes a colour; sizeof SavedPalette %zu)\n",
                    mib(double(after.uordblks - before.uordblks)),
                    double(after.uordblks - before.uordblks) / double(colors ? colors : 1),
                    sizeof(SavedPalette));
        std::printf("  free inside malloc     %6.2f MiB after the load\n",
                    mib(double(after.fordblks) - double(before.fordblks)));
        std::printf("  resident               %+6.2f MiB after the load, %+6.2f MiB after malloc_trim(0)\n",
                    double(rssAfter - rssBefore) / 1024.0, double(rssTrimmed - rssBefore) / 1024.0);

        SavedPalette more = loaded.value->front();
        more.id.bytes[0] ^= 0xFF;
        auto updated = PalettePersistence(path).update(
            *loaded.value, loaded.snapshot,
            [&more](std::vector<SavedPalette>& list) { list.insert(list.begin(), more); });
        if (!updated.value) {
            std::fprintf(stderr, "%s: %s\n", label, qPrintable(updated.error));
            return;
        }
        *loaded.value = std::move(*updated.value);
        const long rssSaved = residentKiB();
        malloc_trim(0);
        std::printf(
            "  resident               %+6.2f MiB after saving one more, %+6.2f MiB after malloc_trim(0)\n",
            double(rssSaved - rssBefore) / 1024.0, double(residentKiB() - rssBefore) / 1024.0);
    }
}

bool writeFile(const QString& path, const std::vector<SavedPalette>& list) {
    const auto encoded = JsonCodec::encodeSavedPalettes(list);
    QFile file(path);
    return encoded.value && file.open(QIODevice::WriteOnly) &&
           file.write(encoded.value->data(), qint64(encoded.value->size())) == qint64(encoded.value->size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        measure(QFileInfo(QString::fromLocal8Bit(argv[1])).fileName().toLocal8Bit().constData(),
                QString::fromLocal8Bit(argv[1]));
        return 0;
    }
    QTemporaryDir dir;
    const QString madeUp = dir.filePath(QStringLiteral("made-up.json"));
    const QString generated = dir.filePath(QStringLiteral("generated.json"));
    if (!writeFile(madeUp, madeUpPalettes()) || !writeFile(generated, bench::generatedPalettes())) {
        std::fprintf(stderr, "huewick-saved-memory: could not write the files in %s\n",
                     qPrintable(dir.path()));
        return 1;
    }
    std::printf("1,000 palettes of 60 made-up colours (measure-startup.sh), then 1,000 generated palettes "
                "(Save + Install):\n");
    std::fflush(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    return QProcess::execute(self, {madeUp}) == 0 && QProcess::execute(self, {generated}) == 0 ? 0 : 1;
}
