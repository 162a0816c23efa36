#pragma once

#include "model/coloroffer.h"
#include "model/pasteboardwriting.h"

class QClipboard;
class QMimeData;

namespace huewick {

// Puts a colour on the clipboard (clipboard mode, not the X11 selection) as one QMimeData that
// carries the colour (application/x-color) and its hex text (text/plain). The same payload is what
// a swatch drag carries.
class ColorPasteboard : public PasteboardWriting {
  public:
    // Writes to `clipboard`, or to QGuiApplication::clipboard() when it is null.
    explicit ColorPasteboard(QClipboard* clipboard = nullptr);

    void write(const NamedColor& color, const std::string& text) override;

    // Replaces what the clipboard held with the colour of `color` and its hex text (or `text`
    // when given); its name, id and detail are not written. `clipboard` null means
    // QGuiApplication::clipboard().
    static void write(const NamedColor& color, QClipboard* clipboard);
    static void write(const NamedColor& color, const std::string& text, QClipboard* clipboard);

    // A new payload (the caller owns it): the colour with its alpha, and the six-digit hex text
    // (or `text`).
    static QMimeData* mimeData(const RGBAColor& color);
    static QMimeData* mimeData(const NamedColor& color);
    static QMimeData* mimeData(const RGBAColor& color, const std::string& text);

    // Whether an offer carries an image's bytes, or only says that there are some (a drag that
    // hovers: its data would be fetched from the other program at every move).
    enum class ImageBytes { read, onlyWhetherThere };
    // Image data larger than this is not taken.
    static constexpr qsizetype kMaxImageBytes = qsizetype(256) << 20;

    // What a clipboard payload or a drag holds: the colour of application/x-color, the plain text,
    // the first local file it names, an image's encoded bytes (PNG, JPEG, WebP, GIF, BMP, TIFF,
    // SVG). Nothing is decided here; the model reads the offer.
    static ColorOffer offer(const QMimeData* data, ImageBytes imageBytes = ImageBytes::read);
    // The offer of what the clipboard (clipboard mode) holds now; `clipboard` null means
    // QGuiApplication::clipboard().
    static ColorOffer clipboardOffer(QClipboard* clipboard = nullptr);

  private:
    QClipboard* m_clipboard;
};

} // namespace huewick
