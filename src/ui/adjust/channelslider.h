#pragma once

#include "color/gamuttrack.h"
#include "color/oklchchannels.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace huewick {

class HuewickModel;
class OklchAdjustment;

// One channel's slider of the Adjust view. Its track is painted column by column with the colour
// each value would give with the other channels held (the alpha track over a checkerboard);
// columns whose colour lies outside sRGB show their fallback under a hatching, the sRGB edge is a
// solid mark across the track and the Display P3 edge a thin line. A drag or a key held down is
// one change of the adjustment. Keys: Left/Down and Right/Up one unit (Shift: ten), Page Up/Down
// ten, Home and End the ends. Screen readers see a slider named after the channel whose value
// reads as the field shows it ("54.17 %").
class ChannelSlider : public QWidget {
    Q_OBJECT

  public:
    ChannelSlider(HuewickModel* model, OklchChannel channel, QWidget* parent = nullptr);

    OklchChannel channel() const { return m_channel; }
    OklchAdjustment& adjustment() const;
    HuewickModel* model() const { return m_model; }

    // The track's area inside the widget, and the x of a value on it.
    QRectF trackRect() const;
    double xOf(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void valuesChanged();
    double valueAt(double x) const;
    // The track's columns for what the other channels hold now, made again only when they change.
    void refreshTrack();
    void endKeyChange();
    // The pieces every track of this size shares: its rounded outline, the checkerboard and the
    // two hatchings.
    void refreshTrackDecor(int columns, int rows, double dpr);

    HuewickModel* m_model;
    OklchChannel m_channel;
    bool m_dragging = false;
    bool m_keyHeld = false;

    // What the painted track was made from: the other channels, the width in device pixels and
    // the colour vision it was painted for.
    struct TrackKey {
        OklchChannels held;
        int columns = 0;
        int vision = -1;
        bool operator==(const TrackKey&) const = default;
    };
    TrackKey m_trackKey;
    QImage m_track; // the painted track, one device pixel per column
    QImage m_mask, m_checker, m_darkHatch, m_lightHatch;
    std::vector<double> m_srgbEdges;
    std::vector<double> m_p3Edges;
};

} // namespace huewick
