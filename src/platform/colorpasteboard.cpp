#include "platform/colorpasteboard.h"

#include "platform/qcolorconversion.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace huewick {

ColorPasteboard::ColorPasteboard(QClipboard* clipboard) : m_clipboard(clipboard) {}

void ColorPasteboard::write(const NamedColor& color) {
    write(color, m_clipboard);
}

void ColorPasteboard::write(const NamedColor& color, QClipboard* clipboard) {
    if (!clipboard)
        clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // setMimeData replaces every format that was there and takes ownership of the new data.
    clipboard->setMimeData(mimeData(color), QClipboard::Clipboard);
}

QMimeData* ColorPasteboard::mimeData(const RGBAColor& color) {
    auto* data = new QMimeData;
    data->setColorData(toQColor(color));
    data->setText(QString::fromStdString(color.hex()));
    return data;
}

QMimeData* ColorPasteboard::mimeData(const NamedColor& color) {
    return mimeData(color.color);
}

} // namespace huewick
