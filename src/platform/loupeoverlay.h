#pragma once

#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

#include <optional>

class QScreen;

namespace huewick {

// The loupe on one screen: a frameless, always-on-top window over the whole screen that shows the
// frozen grab of that screen and, while the pointer is on it, a round magnifier of the pixels
// around the focus pixel with that pixel outlined and its hex text. It decides nothing: it reports
// pointer, button and key input to its ScreenLoupe, which tells it the focus pixel.
class LoupeOverlay : public QWidget {
    Q_OBJECT

  public:
    // Pixels across the magnifier, and the logical size each is drawn at.
    static constexpr int kCells = 11;
    static constexpr int kCellSize = 12;

    // `grab` is the screen's image in device pixels, `devicePixelRatio` device pixels per logical one.
    LoupeOverlay(QScreen* screen, const QImage& grab, qreal devicePixelRatio);

    QScreen* targetScreen() const { return m_screen; }
    const QImage& grab() const { return m_image; }
    qreal grabDevicePixelRatio() const { return m_dpr; }

    // The logical size of a window that covers `device` pixels at `devicePixelRatio`: rounded up,
    // so that no last row or column of device pixels is left out.
    static QSize coveringSize(QSize device, qreal devicePixelRatio);

    // Where the magnifier (its circle's bounding square) and the hex label go for a focus pixel
    // whose centre is at `centre` (logical) on a screen of `screen` logical size, for a label of
    // `label` size.
    struct MagnifierLayout {
        QRectF circle;
        QRectF label;
    };
    static MagnifierLayout magnifierLayout(QPointF centre, QSizeF label, QSizeF screen);

    // The device pixel the magnifier shows; absent hides the magnifier.
    void setFocusPixel(std::optional<QPoint> pixel);
    std::optional<QPoint> focusPixel() const { return m_focus; }

    // Closes the window as the loupe's own doing (not reported as closedByDesktop).
    void dismiss();

  signals:
    // `position` is in this overlay's logical coordinates; `inside` whether it lies on this overlay
    // (a grabbing overlay also gets the input over the other screens).
    void pointerMoved(QPointF position, bool inside);
    void pressed(Qt::MouseButton button, QPointF position, bool inside);
    void keyPressed(int key);
    void closedByDesktop();
    // The overlay's first frame has been painted and flushed to the screen (once, queued).
    void firstFramePainted();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void paintMagnifier(QPainter& painter, QPoint pixel);

    QScreen* m_screen;
    QImage m_image;
    QPixmap m_pixmap;
    qreal m_dpr;
    std::optional<QPoint> m_focus;
    bool m_dismissing = false;
    bool m_reported = false; // firstFramePainted has been sent
};

} // namespace huewick
