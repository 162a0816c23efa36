/*
 * Turns SVG resources into pixmaps and icons. The drawing is first rendered at the exact pixel
 * size; one-colour symbols then have their colour replaced while the shape's alpha stays, and the
 * application icon keeps the colours of its drawing. Parsed drawings and recent pixmaps are kept
 * in function-local statics shared by all callers.
 */
#include "ui/widgets/symbolicon.h"

#include "ui/shell/afterfirstframe.h"
#include "ui/widgets/symboliconengine.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>
#include <unordered_map>

namespace huewick::ui {

namespace {

QSvgRenderer* renderer(const QString& name) {
    // One renderer per symbol for the life of the process; each holds a parsed 16×16 drawing.
    static std::unordered_map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    // The first request for a name inserts an empty slot, filled just below. The returned pointer
    // stays valid as the map grows, since the renderer lives on the heap and is never removed.
    std::unique_ptr<QSvgRenderer>& slot = renderers[name];
    if (!slot)
        slot = std::make_unique<QSvgRenderer>(QStringLiteral(":/icons/%1.svg").arg(name));
    return slot.get();
}

QImage mask(const QString& name, QSize pixels) {
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer(name)->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

} // namespace

QPixmap SymbolIcon::pixmap(const QString& name, QSizeF size, const QColor& color, double devicePixelRatio) {
    // Rounded up so a fractional scale loses no edge: 14 at 1.25 is 17.5, so 18 pixels. At least 1
    // keeps an empty size from making a null image.
    const QSize pixels(std::max(1, int(std::ceil(size.width() * devicePixelRatio))),
                       std::max(1, int(std::ceil(size.height() * devicePixelRatio))));
    // Cache the last few renderings: buttons repaint often and the inputs rarely change.
    static QHash<QString, QPixmap> cache;
    // The ratio is part of the key because 14 at ratio 2 and 28 at ratio 1 both need 28 pixels,
    // yet the pixmaps carry different ratios. The colour includes its alpha, so a faded symbol
    // gets its own entry.
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(name)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(color.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return it.value();
    QImage image = mask(name, pixels);
    {
        QPainter painter(&image);
        // SourceIn paints the colour only where the mask has coverage and multiplies the two
        // alphas, so antialiased edges stay soft.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    QPixmap result = QPixmap::fromImage(std::move(image));
    result.setDevicePixelRatio(devicePixelRatio);
    // Tested before inserting, so the cache peaks at 257 entries and is then emptied as a whole.
    if (cache.size() > 256)
        cache.clear();
    cache.insert(key, result);
    return result;
}

QIcon SymbolIcon::icon(const QString& name, const QWidget* widget, QPalette::ColorRole role) {
    return QIcon(new SymbolIconEngine(name, widget, role));
}

QIcon SymbolIcon::appIcon() {
    static const QIcon icon = [] {
        QIcon sizes;
        for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
            sizes.addPixmap(QPixmap::fromImage(mask(QStringLiteral("huewick"), QSize(side, side))));
        return sizes;
    }();
    return icon;
}

void SymbolIcon::setAppIconAfterFirstFrame(QWidget* window) {
    afterFirstFrame(window, [] { QApplication::setWindowIcon(appIcon()); });
}

QIcon SymbolIcon::trayIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 44, 48, 64}) {
        QImage rim = mask(QStringLiteral("eyedropper.halffull"), QSize(side, side));
        // Copied before the rim is tinted: the rim's colour is translucent, and its reduced alpha
        // would carry over to the glyph.
        QImage glyph = rim;
        {
            QPainter painter(&rim);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(rim.rect(), QColor(20, 20, 24, 200));
        }
        {
            QPainter painter(&glyph);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(glyph.rect(), QColor(250, 250, 252));
        }
        QImage out(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter painter(&out);
        // The rim grows with the icon: 1 pixel up to side 24, 2 at 48.
        const double d = std::max(1.0, side / 24.0);
        // A rim one pixel wide around the light glyph keeps it visible on a light panel.
        for (QPointF offset : {QPointF(-d, 0), QPointF(d, 0), QPointF(0, -d), QPointF(0, d)})
            painter.drawImage(offset, rim);
        // Drawn last, so the glyph covers the rim except at its edges.
        painter.drawImage(QPointF(0, 0), glyph);
        painter.end();
        icon.addPixmap(QPixmap::fromImage(out));
    }
    return icon;
}

} // namespace huewick::ui
