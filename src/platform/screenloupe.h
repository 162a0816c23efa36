#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace huewick {

class LoupeOverlay;

// Our own screen loupe, for X11 desktops whose portal cannot pick colours: freezes every screen,
// covers each with a LoupeOverlay, and lets the user pick one device pixel. Click or Enter picks
// the pixel under the pointer, the arrow keys move it by one pixel, Escape or a right click
// cancels. Keyboard and mouse are grabbed while it shows and released on every way out.
class ScreenLoupe : public QObject {
    Q_OBJECT

  public:
    explicit ScreenLoupe(QObject* parent = nullptr);
    ~ScreenLoupe() override; // closes without calling `done`

    // Grabs every screen and shows the loupe. `done` gets the picked pixel's colour, or absent when
    // the user cancelled; it is called once, from the loupe's input handling, never from inside
    // open(). False (nothing shown, `done` dropped) when no screen could be grabbed.
    // A tooltip showing when it is called is closed first and the grab follows a moment later
    // (open() then returns true; should the grab fail then, `done` gets absent).
    [[nodiscard]] bool open(std::function<void(std::optional<QColor>)> done);

    // Closes the loupe without calling `done`.
    void close();

    bool isOpen() const { return !m_overlays.empty(); }
    const std::vector<QPointer<LoupeOverlay>>& overlays() const { return m_overlays; }

  signals:
    // The loupe is in front of the user: the first of its overlays to paint has painted its first
    // frame and flushed it. Once per open(), not after the loupe has closed.
    void shown();

  private:
    bool grabAndShow(std::function<void(std::optional<QColor>)> done);
    void onPointerMoved(LoupeOverlay* overlay, QPointF position, bool inside);
    void onPressed(LoupeOverlay* overlay, Qt::MouseButton button, QPointF position, bool inside);
    void onKey(int key);
    void tryGrab();
    void focusAt(LoupeOverlay* overlay, QPointF position, bool inside);
    // The device pixel under the pointer's hot spot, on whichever screen it is.
    void focusAtPointer();
    void setFocus(LoupeOverlay* overlay, QPoint pixel);
    void moveFocus(int dx, int dy);
    void finish(std::optional<QColor> color);
    void teardown(bool immediately);

    std::vector<QPointer<LoupeOverlay>> m_overlays;
    QPointer<LoupeOverlay> m_current;   // the overlay with the magnifier
    QPointer<LoupeOverlay> m_grabber;   // the overlay that holds the keyboard and mouse grabs
    std::optional<QPoint> m_warpTarget; // where the arrow keys last put the pointer (global, logical)
    std::function<void(std::optional<QColor>)> m_done;
    std::function<void(std::optional<QColor>)> m_waiting; // while a closed tooltip goes
    quint64 m_openSerial = 0;
    QTimer* m_grabRetry = nullptr;
    int m_grabAttempts = 0;
    bool m_keyboardGrabbed = false;
    bool m_mouseGrabbed = false;
    bool m_shown = false;
};

} // namespace huewick
