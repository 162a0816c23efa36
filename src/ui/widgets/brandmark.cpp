/*
 * Paints a rounded square holding the mascot image, or a palette symbol when no image could be
 * loaded. The image is searched for and decoded on the first paint or the first call to mascot(),
 * then shared by all instances.
 */
#include "ui/widgets/brandmark.h"

#include "ui/widgets/decorative.h"
#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#ifndef HUEWICK_DATA_DIR
#define HUEWICK_DATA_DIR "/usr/local/share/huewick"
#endif

namespace huewick {

BrandMark::BrandMark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BrandMark"));
    setFixedSize(32, 32);
    ui::makeDecorative(this);
}

// The configured data folder comes first, then a share folder relative to the executable, then the
// executable's own folder. applicationDirPath() needs the application object to exist already.
QStringList BrandMark::mascotLocations() {
    const QString name = QStringLiteral("BrandMascot.png");
    const QString appDir = QCoreApplication::applicationDirPath();
    return {QDir(QStringLiteral(HUEWICK_DATA_DIR)).filePath(name),
            QDir(appDir).filePath(QStringLiteral("../share/huewick/") + name), QDir(appDir).filePath(name)};
}

const QImage& BrandMark::mascot() {
    // The result is cached even when null, so an image installed later is not noticed until the
    // process restarts.
    static const QImage image = [] {
        for (const QString& path : mascotLocations()) {
            if (!QFileInfo::exists(path))
                continue;
            QImageReader reader(path);
            reader.setAutoTransform(true);
            QImage loaded = reader.read();
            // A file that exists but cannot be decoded does not end the search; the next location
            // is tried.
            if (!loaded.isNull())
                return loaded;
        }
        return QImage();
    }();
    return image;
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The inset is half the 0.5 border pen, so the stroke stays inside the widget: the 32-pixel
    // square gives a 31.5-pixel box.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path, ui::levelColor(palette(), ui::Level::quaternary));
    const QImage& image = mascot();
    if (!image.isNull()) {
        // The saved state is restored before the border is drawn; otherwise the clip would cut off
        // the outer half of its stroke.
        painter.save();
        painter.setClipPath(path);
        // Fill the square, keeping the aspect ratio; the overflow is clipped.
        const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // Centres the scaled image: a 64×32 picture becomes 63×31.5, and 15.75 is cut from each
        // side.
        const QRectF target(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
        painter.drawImage(target, image);
        painter.restore();
    } else {
        const QRectF inset = QRectF(rect()).adjusted(7, 7, -7, -7);
        painter.drawPixmap(inset.topLeft(),
                           ui::SymbolIcon::pixmap(QStringLiteral("paintpalette.fill"), inset.size(),
                                                  ui::levelColor(palette(), ui::Level::secondary),
                                                  devicePixelRatioF()));
    }
    painter.setPen(QPen(ui::separatorColor(palette()), 0.5));
    painter.drawPath(path);
}

} // namespace huewick
