#pragma once

#include "model/commandoutcome.h"
#include "model/imagedecoding.h"
#include "model/imagefilechoosing.h"
#include "palette/imagecolor.h"
#include "palette/namedcolor.h"
#include "persistence/imagecolorformats.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace huewick {

class HuewickModel;

// The colours of the last image the user gave the panel (a dropped or chosen file, or image
// data pasted from the clipboard): its dominant colours with their shares, kept for the run.
// The largest becomes the source; any other can be used as the source too. Images are decoded
// and their colours found on a worker thread, one image at a time; the result comes back to the
// main thread. A bad image changes nothing but the status.
class ImagePalette : public QObject {
    Q_OBJECT

  public:
    // Where the image comes from: a file, or bytes with a name to show ("the clipboard").
    struct Source {
        QString path;
        QByteArray bytes;
        QString name; // the file name, or "the clipboard"
    };
    // The colours found, or the status that says why there are none.
    struct Extraction {
        std::vector<ImageColor> colors;
        QString failure;
    };
    // Decodes the image and finds its colours, on the calling thread: what the worker does and
    // what the CLI does. Failures: "Not an image: <name>", "The image is too large: <w>×<h>",
    // "The image has no visible colors".
    [[nodiscard]] static Extraction extract(const ImageDecoding& decoder, const Source& source, int count);
    // The source of a file: its path, and its file name to show.
    static Source fileSource(const QString& path);

    ImagePalette(HuewickModel* model, std::shared_ptr<ImageDecoding> decoder,
                 std::shared_ptr<ImageFileChoosing> files, QObject* parent = nullptr);
    ~ImagePalette() override;

    // Published state. Empty title and colours while there is no image.
    bool isEmpty() const { return m_colors.empty(); }
    // "From <file name>" or "From the clipboard".
    const QString& title() const { return m_title; }
    // The colours, largest share first: ids "image.0" …, the descriptive name, and the share as
    // the detail ("38 %").
    const std::vector<NamedColor>& colors() const { return m_colors; }
    const std::vector<ImageColor>& imageColors() const { return m_imageColors; }
    bool isReading() const { return m_reading; }
    // Whether an image can be read at all (there is a decoder).
    bool canRead() const { return m_decoder != nullptr; }

    // Reads the file's colours off the main thread; status "Reading <name>…", then the outcome:
    // the colours replace any earlier image's and the largest becomes the source ("Found 6
    // colors in <name>"), or a failure that changes nothing else.
    void readFile(const QString& path);
    // "Colors from Image…": asks for an image file, then reads it; a cancel changes nothing.
    void chooseAndRead();
    // The same for an image's bytes: from the clipboard, or dropped (`dropped`).
    void readBytes(const QByteArray& bytes, bool dropped = false);
    // Makes the colour the source: "Set <name> · <hex>".
    void use(const NamedColor& color);
    // Removes the colours; the source stays.
    void clear();
    // Writes the colours to the file in `format` (gpl or css), atomically: "Exported <file name>".
    CommandOutcome exportTo(const QString& path, ImageColorFormats::Format format);
    // Asks where, then exports there; a cancel changes nothing.
    void exportColors();

    // The names of images without a file, in titles and statuses.
    static constexpr const char* kClipboardName = "the clipboard";
    static constexpr const char* kDroppedName = "the dropped image";

  signals:
    void colorsChanged();
    void readingChanged();

  private:
    void read(Source source);
    void finish(int reading, const QString& name, const Extraction& extraction);
    void setReading(bool reading);

    HuewickModel* m_model;
    std::shared_ptr<ImageDecoding> m_decoder;
    std::shared_ptr<ImageFileChoosing> m_files;
    QThreadPool m_worker; // one image at a time
    int m_readings = 0;   // the newest reading's number; an older one's result is dropped
    bool m_reading = false;
    QString m_name; // of the image the colours came from
    QString m_title;
    std::vector<ImageColor> m_imageColors;
    std::vector<NamedColor> m_colors;
};

} // namespace huewick
