/*
 * Hosts a HuewickView in an ordinary titled window with close and minimise buttons but no maximise
 * button, and places that window each time present() is called.
 */
#include "ui/shell/previewwindow.h"

#include "model/huewickmodel.h"
#include "platform/desktopwindow.h"
#include "ui/panel/huewickview.h"
#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace huewick {

PreviewWindow::PreviewWindow(HuewickModel* model, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      m_model(model) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Huewick Preview"));
    ui::SymbolIcon::setAppIconAfterFirstFrame(this);
    m_view = HuewickView::hostIn(this, model);
}

void PreviewWindow::present(const QString& activationToken) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred on every call in the area left free by panels and docks, so a window the user
        // has moved goes back to the middle; with no screen the move is skipped.
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    DesktopWindow::bringToFront(this, activationToken);
}

} // namespace huewick
