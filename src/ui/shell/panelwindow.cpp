#include "ui/shell/panelwindow.h"

#include "model/huewickmodel.h"
#include "platform/desktopclickwatch.h"
#include "platform/desktopwindow.h"
#include "ui/panel/huewickview.h"
#include "ui/shell/afterfirstframe.h"
#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>

namespace huewick {

namespace {
constexpr int kGap = 6;
// A tray click that arrives this soon after the panel hid itself on focus loss is the same click.
constexpr int kRetoggleMilliseconds = 350;
// While a button is held in another window after the panel lost the focus, it looks this often.
constexpr int kPressPollMilliseconds = 100;
} // namespace

PanelWindow::PanelWindow(HuewickModel* model, Kind kind, QWidget* parent)
    : QWidget(parent, kind == Kind::trayPanel ? Qt::Tool | Qt::FramelessWindowHint : Qt::Window),
      m_model(model), m_kind(kind) {
    setObjectName(QStringLiteral("PanelWindow"));
    setWindowTitle(QStringLiteral("Huewick"));
    ui::SymbolIcon::setAppIconAfterFirstFrame(this);
    m_view = HuewickView::hostIn(this, model);
    // After a drop from another program the panel takes the focus, so it stays to show what
    // the drop gave; a drag that only passed over it leaves it to the usual rule.
    connect(m_view, &HuewickView::dragOverChanged, this, [this](bool over, bool dropped) {
        if (over || m_kind != Kind::trayPanel)
            return;
        if (dropped) {
            raise();
            activateWindow();
        } else {
            QTimer::singleShot(0, this, &PanelWindow::hideIfInactive);
        }
    });
    if (kind == Kind::trayPanel) {
        m_clickWatch = new DesktopClickWatch(this);
        connect(m_clickWatch, &DesktopClickWatch::pressed, this, &PanelWindow::onDesktopPress);
    }
}

void PanelWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_clickWatch)
        m_clickWatch->setActive(true);
    // Qt's own decoration on Wayland gets its size once the window is up, and a window manager
    // that places an X11 window without saying so sends no move: fit the plain window again
    // once it is on screen.
    if (m_kind == Kind::plainWindow)
        ui::afterFirstFrame(this, [this] { keepFrameOnScreen(); });
}

void PanelWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_clickWatch)
        m_clickWatch->setActive(false);
}

void PanelWindow::onDesktopPress() {
    // Not while a menu of ours, a dialog it opened or the loupe has the pointer: their own clicks
    // outside close them first. A press on another program's window moves the focus, which hides
    // the panel anyway, and leaves a drag from it into the panel possible where it does not.
    if (!isVisible() || QApplication::activePopupWidget() || QApplication::activeModalWidget() ||
        m_model->isSampling())
        return;
    if (QApplication::topLevelAt(QCursor::pos()) || !DesktopClickWatch::pointerOverDesktop())
        return;
    hide();
    m_sinceAutoHide.start();
}

QRect PanelWindow::placement(QSize size, const QRect& anchor, const std::optional<QPoint>& pointer,
                             const QRect& available) {
    QPoint topLeft;
    if (anchor.isValid() && !anchor.isEmpty()) {
        // Under the icon when the tray is at the top, above it when the tray is at the bottom.
        const bool trayAtTop = anchor.center().y() < available.center().y();
        topLeft = QPoint(anchor.center().x() - size.width() / 2,
                         trayAtTop ? anchor.bottom() + 1 + kGap : anchor.top() - kGap - size.height());
    } else if (pointer) {
        const bool pointerAtTop = pointer->y() < available.center().y();
        topLeft = QPoint(pointer->x() - size.width() / 2,
                         pointerAtTop ? pointer->y() + kGap : pointer->y() - kGap - size.height());
    } else {
        topLeft = QPoint(available.right() + 1 - kGap - size.width(), available.top() + kGap);
    }
    // Always inside the available area (the screen minus panels and docks).
    const auto inside = [&](QRect rect) {
        rect.moveLeft(std::clamp(rect.left(), available.left(),
                                 std::max(available.left(), available.right() + 1 - size.width())));
        rect.moveTop(std::clamp(rect.top(), available.top(),
                                std::max(available.top(), available.bottom() + 1 - size.height())));
        return rect;
    };
    QRect rect = inside(QRect(topLeft, size));
    if (anchor.isValid() && !anchor.isEmpty() && rect.intersects(anchor)) {
        // Pushed back over its own icon (a tray in no strut, or the icon's place not where the
        // available area ends): the other side of the icon, else beside it, if that is clear.
        const int below = anchor.bottom() + 1 + kGap;
        const int above = anchor.top() - kGap - size.height();
        const int right = anchor.right() + 1 + kGap;
        const int left = anchor.left() - kGap - size.width();
        for (const QRect candidate :
             {inside(QRect(QPoint(rect.left(), rect.top() < anchor.top() ? below : above), size)),
              inside(QRect(QPoint(right, rect.top()), size)),
              inside(QRect(QPoint(left, rect.top()), size))}) {
            if (!candidate.intersects(anchor))
                return candidate;
        }
    }
    return rect;
}

void PanelWindow::showPanel(const Anchor& anchor, const QString& activationToken) {
    if (m_kind == Kind::trayPanel) {
        const std::optional<QPoint>& pointer = anchor.pointer;
        QScreen* screen = nullptr;
        if (anchor.icon.isValid() && !anchor.icon.isEmpty())
            screen = QGuiApplication::screenAt(anchor.icon.center());
        if (!screen && pointer)
            screen = QGuiApplication::screenAt(*pointer);
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            fitToScreen(screen);
            // Wayland does not let a window choose its place; the compositor decides there.
            const QRect place = placement(size(), anchor.icon, pointer, DesktopWindow::workArea(screen));
            setScreen(screen);
            move(place.topLeft());
            m_placed = place;
            m_placedFor = anchor;
            m_asked = place.topLeft();
            m_corrections = 0;
        }
    }
    if (m_kind == Kind::plainWindow)
        fitToScreen(screen() ? screen() : QGuiApplication::primaryScreen());
    if (m_kind == Kind::trayPanel)
        DesktopWindow::keepOutOfTaskbar(this);
    DesktopWindow::bringToFront(this, activationToken);
    keepFrameOnScreen();
    if (windowHandle() && !m_followsScreen) {
        m_followsScreen = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
            if (screen)
                fitToScreen(screen);
        });
    }
}

void PanelWindow::fitToScreen(QScreen* screen) {
    if (!screen)
        return;
    const QRect available = DesktopWindow::workArea(screen);
    // A plain window's title bar takes its share too, once the window manager (or Qt's own
    // decoration on Wayland) has told us its size.
    int room = available.height();
    int frame = 0;
    if (m_kind == Kind::plainWindow && isVisible()) {
        frame = frameGeometry().height() - height();
        // A frame nobody tells of, from a window manager that neither sends the window where it
        // is nor moves it where asked (weston's for X11 windows): what is left below the top the
        // X server gives it is all there is.
        const std::optional<QPoint> onServer =
            frame == 0 ? DesktopWindow::serverPosition(this) : std::nullopt;
        const int top =
            onServer
                ? screen->geometry().top() +
                      int(std::ceil((onServer->y() - screen->geometry().top()) / screen->devicePixelRatio()))
                : geometry().top();
        if (top > available.top() && top <= available.bottom())
            room = available.bottom() + 1 - top;
    }
    m_view->fitWindowHeight(room - frame);
}

void PanelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The window manager has placed the plain window and framed it: keep the frame on the screen.
    keepFrameOnScreen();
    keepPlacedWhereAsked();
}

void PanelWindow::keepPlacedWhereAsked() {
    constexpr int kMostCorrections = 3;
    if (m_kind != Kind::trayPanel || !isVisible() || !screen() || m_placed.isNull() ||
        m_corrections >= kMostCorrections)
        return;
    const QRect now = geometry();
    if (now.topLeft() == m_placed.topLeft())
        return;
    const QPoint shift = now.topLeft() - m_asked;
    if (shift.isNull()) {
        // The last request was taken as it stood (a move of a mapped window): ask for the place.
        if (m_asked != m_placed.topLeft()) {
            ++m_corrections;
            m_asked = m_placed.topLeft();
            move(m_asked);
        }
        return;
    }
    const QRect area = DesktopWindow::workArea(screen());
    const bool offArea = !area.contains(now);
    const bool overIcon = m_placedFor.icon.isValid() && now.intersects(m_placedFor.icon);
    if (!offArea && !overIcon)
        return; // moved, but still clear: the window manager's choice stands
    ++m_corrections;
    m_asked = m_placed.topLeft() - shift;
    move(m_asked);
}

void PanelWindow::keepFrameOnScreen() {
    if (m_kind != Kind::plainWindow || !isVisible() || !screen())
        return;
    fitToScreen(screen());
    const QRect available = DesktopWindow::workArea(screen());
    const QRect frame = frameGeometry();
    if (frame.bottom() > available.bottom() || frame.top() < available.top())
        move(frame.left(), std::max(available.top(), available.bottom() + 1 - frame.height()));
}

void PanelWindow::toggle(const Anchor& anchor) {
    if (isVisible()) {
        hide();
        return;
    }
    if (m_sinceAutoHide.isValid() && m_sinceAutoHide.elapsed() < kRetoggleMilliseconds)
        return;
    showPanel(anchor);
}

void PanelWindow::keyPressEvent(QKeyEvent* event) {
    if (m_kind == Kind::trayPanel && event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PanelWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (m_kind == Kind::trayPanel && event->type() == QEvent::ActivationChange && !isActiveWindow())
        // Decide after the event settles: a menu of the panel opening also moves activation.
        QTimer::singleShot(0, this, &PanelWindow::hideIfInactive);
}

void PanelWindow::hideIfInactive() {
    if (!isVisible() || isActiveWindow() || QApplication::activePopupWidget() || m_model->isSampling())
        return;
    // A drag from another program (an image from a file manager) is over the panel.
    if (m_view->isDragOver())
        return;
    // A press in another window may be the start of such a drag, which must find the panel
    // still there: wait for the release (X11 tells; elsewhere the panel hides at once).
    if (m_kind == Kind::trayPanel && DesktopClickWatch::anyButtonHeld().value_or(false)) {
        QTimer::singleShot(kPressPollMilliseconds, this, &PanelWindow::hideIfInactive);
        return;
    }
    hide();
    m_sinceAutoHide.start();
}

} // namespace huewick
