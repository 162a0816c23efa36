#include "platform/screenloupe.h"

#include "platform/loupeoverlay.h"
#include "platform/loupepixel.h"

#include <QApplication>
#include <QColorSpace>
#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace huewick {
namespace {

constexpr int kGrabRetryMs = 20;
constexpr int kGrabAttempts = 100;   // two seconds
constexpr int kAfterToolTipMs = 120; // a closed tooltip's window unmapped, what it covered painted

// The screen's image in device pixels, in sRGB.
QImage grabScreen(QScreen* screen) {
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return image;
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The pointer's hot spot in device pixels of the whole desktop. QCursor::pos() rounds it to whole
// logical pixels, which at a ratio of 2 is every other device pixel.
std::optional<QPoint> nativePointer() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root)
        return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root->root), nullptr);
    if (!reply)
        return std::nullopt;
    const QPoint position(reply->root_x, reply->root_y);
    std::free(reply);
    return position;
}

// Puts the pointer's hot spot on the device pixel `native` of the whole desktop.
bool warpPointer(QPoint native) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const xcb_screen_t* root =
        connection ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data : nullptr;
    if (!root)
        return false;
    xcb_warp_pointer(connection, XCB_WINDOW_NONE, root->root, 0, 0, 0, 0, int16_t(native.x()),
                     int16_t(native.y()));
    xcb_flush(connection);
    return true;
}

} // namespace

ScreenLoupe::ScreenLoupe(QObject* parent) : QObject(parent) {}

ScreenLoupe::~ScreenLoupe() {
    teardown(true);
}

bool ScreenLoupe::open(std::function<void(std::optional<QColor>)> done) {
    teardown(true);
    // A tooltip that shows now (the Sample button's, under the pointer that clicked it) would be
    // frozen into the image: it is closed at once, and the screens are grabbed once it is gone and
    // the windows under it have painted again. Qt's own hiding would wait 300 ms first.
    bool hidTip = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            widget->hide();
            hidTip = true;
        }
    QToolTip::hideText();
    if (!hidTip)
        return grabAndShow(std::move(done));
    m_waiting = std::move(done);
    const quint64 serial = ++m_openSerial;
    QTimer::singleShot(kAfterToolTipMs, this, [this, serial] {
        if (serial != m_openSerial || !m_waiting)
            return;
        auto done = std::exchange(m_waiting, nullptr);
        // The screens could be read a moment ago; should they not be now, the pick ends as a cancel.
        if (!grabAndShow(done))
            done(std::nullopt);
    });
    return true;
}

bool ScreenLoupe::grabAndShow(std::function<void(std::optional<QColor>)> done) {
    // Grab every screen before the first overlay shows, so no overlay ends up in another's image.
    struct Shot {
        QScreen* screen;
        QImage image;
    };
    std::vector<Shot> shots;
    for (QScreen* screen : QGuiApplication::screens()) {
        QImage image = grabScreen(screen);
        if (!image.isNull())
            shots.push_back({screen, std::move(image)});
    }
    if (shots.empty())
        return false;

    m_done = std::move(done);
    m_shown = false;
    const QPoint pointer = QCursor::pos(); // only to choose the screen the magnifier starts on
    for (const Shot& shot : shots) {
        auto* overlay = new LoupeOverlay(shot.screen, shot.image, shot.screen->devicePixelRatio());
        m_overlays.emplace_back(overlay);
        connect(overlay, &LoupeOverlay::pointerMoved, this, [this, overlay](QPointF position, bool inside) {
            onPointerMoved(overlay, position, inside);
        });
        connect(overlay, &LoupeOverlay::pressed, this,
                [this, overlay](Qt::MouseButton button, QPointF position, bool inside) {
                    onPressed(overlay, button, position, inside);
                });
        connect(overlay, &LoupeOverlay::keyPressed, this, &ScreenLoupe::onKey);
        connect(overlay, &LoupeOverlay::closedByDesktop, this, [this] { finish(std::nullopt); });
        connect(overlay, &LoupeOverlay::firstFramePainted, this, [this] {
            if (!std::exchange(m_shown, true))
                emit shown();
        });
        if (!m_current && shot.screen->geometry().contains(pointer))
            m_current = overlay;
    }
    if (!m_current)
        m_current = m_overlays.front();
    m_grabber = m_current;

    for (const auto& overlay : m_overlays)
        overlay->show();
    m_current->raise();
    m_current->activateWindow();
    m_current->setFocus(Qt::OtherFocusReason);
    focusAtPointer();

    m_grabber->grabKeyboard();
    m_grabber->grabMouse();
    m_grabAttempts = 0;
    m_grabRetry = new QTimer(this);
    m_grabRetry->setInterval(kGrabRetryMs);
    connect(m_grabRetry, &QTimer::timeout, this, &ScreenLoupe::tryGrab);
    tryGrab();
    if (!(m_keyboardGrabbed && m_mouseGrabbed))
        m_grabRetry->start();
    return true;
}

void ScreenLoupe::tryGrab() {
    // X11 refuses a grab on a window that is not mapped yet (GrabNotViewable), and show() maps it
    // only later, so the grab is retried for a moment.
    QWindow* window = m_grabber ? m_grabber->windowHandle() : nullptr;
    if (window) {
        if (!m_keyboardGrabbed)
            m_keyboardGrabbed = window->setKeyboardGrabEnabled(true);
        if (!m_mouseGrabbed)
            m_mouseGrabbed = window->setMouseGrabEnabled(true);
    }
    if ((m_keyboardGrabbed && m_mouseGrabbed) || ++m_grabAttempts >= kGrabAttempts || !window) {
        if (m_grabRetry)
            m_grabRetry->stop();
    }
}

void ScreenLoupe::close() {
    teardown(false);
}

void ScreenLoupe::focusAt(LoupeOverlay* overlay, QPointF position, bool inside) {
    // Qt rounds event positions to whole logical pixels (at a ratio of 1.25 the device pixel 101 is
    // reported as 81, which is 101.25), so the X server is asked where the hot spot is.
    if (nativePointer() || !inside) {
        focusAtPointer();
        return;
    }
    const std::optional<QPoint> pixel =
        loupeDevicePixel(position, overlay->grab(), overlay->grabDevicePixelRatio());
    if (pixel)
        setFocus(overlay, *pixel);
}

void ScreenLoupe::focusAtPointer() {
    std::vector<LoupeScreen> screens;
    for (const auto& overlay : m_overlays)
        screens.push_back(overlay ? LoupeScreen{overlay->targetScreen()->geometry(),
                                                overlay->grabDevicePixelRatio(), overlay->grab().size()}
                                  : LoupeScreen{});
    if (const std::optional<QPoint> native = nativePointer()) {
        if (const std::optional<LoupeScreenPixel> hit = loupeScreenPixel(*native, screens)) {
            LoupeOverlay* overlay = m_overlays[hit->screen];
            const QImage& image = overlay->grab();
            setFocus(overlay, QPoint(std::clamp(hit->pixel.x(), 0, image.width() - 1),
                                     std::clamp(hit->pixel.y(), 0, image.height() - 1)));
        }
        return;
    }
    // Not on X11 (where the loupe does not run today): the logical pointer, as near as it goes.
    const QPoint global = QCursor::pos();
    for (const auto& overlay : m_overlays) {
        if (overlay && overlay->targetScreen()->geometry().contains(global)) {
            if (const std::optional<QPoint> pixel =
                    loupeDevicePixel(QPointF(global - overlay->targetScreen()->geometry().topLeft()),
                                     overlay->grab(), overlay->grabDevicePixelRatio()))
                setFocus(overlay, *pixel);
            return;
        }
    }
}

void ScreenLoupe::setFocus(LoupeOverlay* overlay, QPoint pixel) {
    if (overlay != m_current && m_current)
        m_current->setFocusPixel(std::nullopt);
    m_current = overlay;
    overlay->setFocusPixel(pixel);
}

void ScreenLoupe::onPointerMoved(LoupeOverlay* overlay, QPointF position, bool inside) {
    if (m_warpTarget) {
        const QPoint global = inside ? overlay->mapToGlobal(position).toPoint() : QCursor::pos();
        // The pointer move our own warp causes: the arrow keys chose a finer pixel than it can show.
        if (global == *m_warpTarget)
            return;
        m_warpTarget.reset();
    }
    focusAt(overlay, position, inside);
}

void ScreenLoupe::onPressed(LoupeOverlay* overlay, Qt::MouseButton button, QPointF position, bool inside) {
    if (button == Qt::RightButton) {
        finish(std::nullopt);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    onPointerMoved(overlay, position, inside);
    if (m_current && m_current->focusPixel())
        finish(m_current->grab().pixelColor(*m_current->focusPixel()));
}

void ScreenLoupe::onKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        finish(std::nullopt);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_current && m_current->focusPixel())
            finish(m_current->grab().pixelColor(*m_current->focusPixel()));
        return;
    case Qt::Key_Left:
        moveFocus(-1, 0);
        return;
    case Qt::Key_Right:
        moveFocus(1, 0);
        return;
    case Qt::Key_Up:
        moveFocus(0, -1);
        return;
    case Qt::Key_Down:
        moveFocus(0, 1);
        return;
    default:
        return;
    }
}

void ScreenLoupe::moveFocus(int dx, int dy) {
    if (!m_current || !m_current->focusPixel())
        return;
    const QImage& image = m_current->grab();
    const QPoint moved = *m_current->focusPixel() + QPoint(dx, dy);
    const QPoint pixel(std::clamp(moved.x(), 0, image.width() - 1),
                       std::clamp(moved.y(), 0, image.height() - 1));
    m_current->setFocusPixel(pixel);
    QScreen* screen = m_current->targetScreen();
    if (warpPointer(screen->geometry().topLeft() + pixel))
        return; // the hot spot is on that very pixel, so the pointer's move keeps it
    // The whole logical point that holds the pixel (floor, not round: at ratio 1 that is the pixel).
    const QPointF logical = loupeLogicalPoint(pixel, m_current->grabDevicePixelRatio());
    const QPoint global =
        screen->geometry().topLeft() + QPoint(int(std::floor(logical.x())), int(std::floor(logical.y())));
    m_warpTarget = global;
    QCursor::setPos(screen, global);
}

void ScreenLoupe::finish(std::optional<QColor> color) {
    auto done = std::exchange(m_done, nullptr);
    // Overlays go later: this runs inside one of their event handlers.
    teardown(false);
    if (done)
        done(color);
}

void ScreenLoupe::teardown(bool immediately) {
    ++m_openSerial; // a grab that waits for a tooltip to go does not happen
    m_waiting = nullptr;
    if (m_grabRetry) {
        m_grabRetry->stop();
        m_grabRetry->deleteLater();
        m_grabRetry = nullptr;
    }
    if (m_grabber) {
        m_grabber->releaseKeyboard();
        m_grabber->releaseMouse();
        if (QWindow* window = m_grabber->windowHandle()) {
            window->setKeyboardGrabEnabled(false);
            window->setMouseGrabEnabled(false);
        }
    }
    m_keyboardGrabbed = m_mouseGrabbed = false;
    for (const auto& overlay : m_overlays) {
        if (!overlay)
            continue;
        overlay->disconnect(this);
        overlay->dismiss();
        if (immediately)
            delete overlay.data();
        else
            overlay->deleteLater();
    }
    m_overlays.clear();
    m_current = nullptr;
    m_grabber = nullptr;
    m_warpTarget.reset();
    m_done = nullptr;
}

} // namespace huewick
