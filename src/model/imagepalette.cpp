/*
 * Turns an image file or image bytes into a list of colours, hands the first to the model as the
 * source, and exports the list. A reading goes from read() to a one-thread pool, where extract()
 * works on captured copies, so the members need no lock. Its result returns through the main
 * thread's event queue to finish(), the one place that fills the lists.
 */
#include "model/imagepalette.h"

#include "model/huewickmodel.h"
#include "palette/dominantcolors.h"
#include "persistence/fileaccess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace huewick {

ImagePalette::Extraction ImagePalette::extract(const ImageDecoding& decoder, const Source& source,
                                               int count) {
    // An empty path marks a source of bytes.
    const DecodedImage decoded = source.path.isEmpty()
                                     ? decoder.decodeBytes(source.bytes, DominantColors::kSampleSide)
                                     : decoder.decodeFile(source.path, DominantColors::kSampleSide);
    switch (decoded.failure) {
    case DecodedImage::Failure::notAnImage:
        return {{}, QStringLiteral("Not an image: ") + source.name};
    case DecodedImage::Failure::tooLarge:
        return {{},
                QStringLiteral("The image is too large: %1\u00D7%2").arg(decoded.width).arg(decoded.height)};
    case DecodedImage::Failure::noPixels:
        return {{}, QStringLiteral("The image has no visible colors")};
    case DecodedImage::Failure::none:
        break;
    }
    Extraction out{DominantColors::extract(decoded.reduced, count), {}};
    // A decoded image can still yield no colours. Making that a failure lets finish() take the
    // first colour of a successful result without a check.
    if (out.colors.empty())
        out.failure = QStringLiteral("The image has no visible colors");
    return out;
}

ImagePalette::Source ImagePalette::fileSource(const QString& path) {
    return {path, {}, QFileInfo(path).fileName()};
}

ImagePalette::ImagePalette(HuewickModel* model, std::shared_ptr<ImageDecoding> decoder,
                           std::shared_ptr<ImageFileChoosing> files, QObject* parent)
    : QObject(parent), m_model(model), m_decoder(std::move(decoder)), m_files(std::move(files)) {
    m_worker.setMaxThreadCount(1);
}

ImagePalette::~ImagePalette() {
    // A reading still running finishes first; its result finds no palette and is dropped.
    m_worker.waitForDone();
}

void ImagePalette::readFile(const QString& path) {
    read(fileSource(path));
}

void ImagePalette::chooseAndRead() {
    if (!m_files || !m_decoder)
        return;
    if (const std::optional<QString> path = m_files->chooseImage())
        readFile(*path);
}

void ImagePalette::exportColors() {
    if (!m_files || m_colors.empty())
        return;
    // The image's name without its extension: "beach.jpg" proposes "beach.gpl".
    const QString base = m_name == QLatin1String(kClipboardName) || m_name == QLatin1String(kDroppedName)
                             ? QStringLiteral("Image colors")
                             : QFileInfo(m_name).completeBaseName();
    if (const std::optional<ImageFileChoosing::Export> choice = m_files->chooseExport(base))
        exportTo(choice->path, choice->format);
}

void ImagePalette::readBytes(const QByteArray& bytes, bool dropped) {
    read({{}, bytes, QString::fromLatin1(dropped ? kDroppedName : kClipboardName)});
}

void ImagePalette::read(Source source) {
    if (!m_decoder)
        return;
    // With two images given in a row as readings 1 and 2, result 1 meets m_readings at 2 in
    // finish() and is dropped.
    const int reading = ++m_readings;
    setReading(true);
    m_model->report(true, QStringLiteral("Reading ") + source.name + QStringLiteral("\u2026"));
    const QPointer<ImagePalette> self(this);
    // The task holds its own share of the decoder. The source is moved into the task below, so its
    // name has to go into the status before that.
    std::shared_ptr<ImageDecoding> decoder = m_decoder;
    m_worker.start([self, decoder, reading, source = std::move(source)] {
        Extraction extraction = extract(*decoder, source, DominantColors::kDefaultCount);
        // Back on the main thread; the palette may be gone by then.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reading, name = source.name, extraction = std::move(extraction)] {
                // Tested here and not on the worker, so that the test and the call run on the
                // thread that owns the palette.
                if (self)
                    self->finish(reading, name, extraction);
            },
            Qt::QueuedConnection);
    });
}

void ImagePalette::finish(int reading, const QString& name, const Extraction& extraction) {
    if (reading != m_readings) // a newer image was given meanwhile
        return;
    // Only the newest reading gets here, so the flag stays set until the last image given has its
    // result.
    setReading(false);
    if (!extraction.failure.isEmpty()) {
        m_model->report(false, extraction.failure);
        return;
    }
    m_imageColors = extraction.colors;
    m_colors.clear();
    // Both lists keep the same order, one for the export and one for display. The id is the
    // position, so the next image uses the same ids again.
    for (std::size_t i = 0; i < m_imageColors.size(); ++i) {
        const ImageColor& c = m_imageColors[i];
        m_colors.push_back({"image." + std::to_string(i), ImageColorFormats::nameOf(c), c.color,
                            ImageColorFormats::shareText(c.share)});
    }
    m_name = name;
    m_title = QStringLiteral("From ") + name;
    // Emitted once lists, name and title all belong to the new image, so that a listener sees no
    // mix.
    emit colorsChanged();
    m_model->applyOutsideColor(m_colors.front().color, QStringLiteral("Set"));
    // Reported after the colour is applied, so that the count is the status left standing. The
    // name is appended and not passed to arg(), which leaves a per cent sign in it alone.
    const std::size_t n = m_colors.size();
    const QString found = QStringLiteral("Found %1 %2 in ")
                              .arg(n)
                              .arg(n == 1 ? QStringLiteral("color") : QStringLiteral("colors"));
    m_model->report(true, found + name);
}

void ImagePalette::use(const NamedColor& color) {
    m_model->applyOutsideColor(color.color, QStringLiteral("Set"));
}

void ImagePalette::clear() {
    if (m_colors.empty())
        return;
    m_colors.clear();
    m_imageColors.clear();
    m_title.clear();
    m_name.clear();
    emit colorsChanged();
}

// The outcome is returned and also becomes the model's status; a failure carries the writer's own
// words.
CommandOutcome ImagePalette::exportTo(const QString& path, ImageColorFormats::Format format) {
    const std::string body = ImageColorFormats::render(m_imageColors, format, m_name.toStdString());
    const Result<void, QString> written = FileAccess::writeAtomically(path, QByteArray::fromStdString(body));
    const bool ok = bool(written);
    const QString status = ok ? QStringLiteral("Exported ") + QFileInfo(path).fileName()
                              : QStringLiteral("Export failed: ") + written.error;
    return m_model->report(ok, status);
}

// A second image given during a reading leaves the flag true and emits nothing.
void ImagePalette::setReading(bool reading) {
    if (reading == m_reading)
        return;
    m_reading = reading;
    emit readingChanged();
}

} // namespace huewick
