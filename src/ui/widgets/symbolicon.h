#pragma once

#include <QColor>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QString>

class QWidget;

namespace huewick::ui {

// Our own monochrome symbols (":/icons/<name>.svg"), drawn in a given colour at the device
// pixel ratio so they stay crisp on HiDPI screens.
class SymbolIcon {
  public:
    // The symbol at `size` logical pixels in `color`, for a screen of `devicePixelRatio`.
    static QPixmap pixmap(const QString& name, QSizeF size, const QColor& color, double devicePixelRatio);

    // An icon that draws the symbol in `widget`'s palette colour of `role` each time it is
    // painted, so it follows light and dark palettes and the tint. Disabled: at 40 % opacity.
    static QIcon icon(const QString& name, const QWidget* widget,
                      QPalette::ColorRole role = QPalette::ButtonText);

    // The application's icon, in full colour (made once).
    static QIcon appIcon();
    // Gives the application its icon (and so every window that has none of its own) once
    // `window`'s first frame is on screen: rendering its sizes and handing them to the window
    // system costs about a tenth of the start.
    static void setAppIconAfterFirstFrame(QWidget* window);

    // The tray's eyedropper: a light symbol with a dark rim, visible on light and dark panels.
    static QIcon trayIcon();
};

} // namespace huewick::ui
