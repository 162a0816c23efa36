/*
 * Carries a colour out to the clipboard or a drag, and reads back what either one holds. Outgoing,
 * the write overloads all end in the static one that takes a text, which hands the clipboard a
 * payload built by mimeData. Incoming, clipboardOffer fetches the clipboard's payload and offer
 * copies out each kind of content it finds. The only state is the clipboard pointer given at
 * construction.
 */
#include "platform/colorpasteboard.h"

#include "platform/qcolorconversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace huewick {

ColorPasteboard::ColorPasteboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

void ColorPasteboard::write(const NamedColor& color, const std::string& text) {
    // A null m_clipboard is passed on as it is, so the application's clipboard is looked up at
    // each write.
    write(color, text, m_clipboard);
}

void ColorPasteboard::write(const NamedColor& color, QClipboard* clipboard) {
    write(color, color.color.hex(), clipboard);
}

void ColorPasteboard::write(const NamedColor& color, const std::string& text, QClipboard* clipboard) {
    if (!clipboard)
        clipboard = QGuiApplication::clipboard();
    // Leave before the payload is built: with no clipboard to take ownership of it, it would leak.
    if (!clipboard)
        return;
    // setMimeData replaces every format that was there and takes ownership of the new data.
    clipboard->setMimeData(mimeData(color.color, text), QClipboard::Clipboard);
}

QMimeData* ColorPasteboard::mimeData(const RGBAColor& color) {
    return mimeData(color, color.hex());
}

QMimeData* ColorPasteboard::mimeData(const RGBAColor& color, const std::string& text) {
    auto* data = new QMimeData;
    data->setColorData(toQColor(color));
    data->setText(QString::fromStdString(text));
    return data;
}

ColorOffer ColorPasteboard::offer(const QMimeData* data, ImageBytes imageBytes) {
    ColorOffer offer;
    if (!data)
        return offer;
    if (data->hasColor())
        offer.color = fromQColor(qvariant_cast<QColor>(data->colorData()));
    if (data->hasText())
        offer.text = data->text();
    // An image file, as file managers copy and drag one: the first local file named.
    if (data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) {
                offer.imageFile = url.toLocalFile();
                // Ends only the search through the URLs; image data is still looked for below.
                break;
            }
    // Image data in one of the encoded forms the decoder reads, the first the holder offers.
    const QStringList formats = data->formats();
    for (const QString& format : formats) {
        static const QStringList kImageTypes{QStringLiteral("image/png"),    QStringLiteral("image/jpeg"),
                                             QStringLiteral("image/webp"),   QStringLiteral("image/gif"),
                                             QStringLiteral("image/bmp"),    QStringLiteral("image/tiff"),
                                             QStringLiteral("image/svg+xml")};
        if (!kImageTypes.contains(format))
            continue;
        if (imageBytes == ImageBytes::onlyWhetherThere) {
            // Set without fetching the data, so the size limit below is not applied to a hovering
            // drag.
            offer.imageBytes = QByteArray();
            break;
        }
        const QByteArray bytes = data->data(format);
        // Exactly 268,435,456 bytes still passes. Empty or larger data moves on to the next
        // format: an empty image/png followed by a usable image/jpeg gives the JPEG.
        if (!bytes.isEmpty() && bytes.size() <= kMaxImageBytes) {
            offer.imageBytes = bytes;
            break;
        }
    }
    return offer;
}

ColorOffer ColorPasteboard::clipboardOffer(QClipboard* clipboard) {
    if (!clipboard)
        clipboard = QGuiApplication::clipboard();
    return clipboard ? offer(clipboard->mimeData(QClipboard::Clipboard), ImageBytes::read) : ColorOffer{};
}

QMimeData* ColorPasteboard::mimeData(const NamedColor& color) {
    return mimeData(color.color);
}

} // namespace huewick
