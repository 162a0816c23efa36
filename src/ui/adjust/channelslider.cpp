/*
 * Paints and drives a slider for one channel of the model's adjustment. The adjustment holds the
 * values: mouse and keys write to it, its valuesChanged signal schedules a repaint, and paintEvent
 * reads the values back. Painting has two layers, a cached track image that refreshTrack rebuilds
 * when its key or height no longer fits, and the edge marks and handle drawn afresh over it. A
 * drag or a held key opens a change with beginChange, and the release or a loss of focus closes it
 * with endChange.
 */
#include "ui/adjust/channelslider.h"

#include "model/huewickmodel.h"
#include "model/oklchadjustment.h"
#include "platform/qcolorconversion.h"
#include "ui/adjust/channelslideraccessible.h"
#include "ui/widgets/uistyle.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace huewick {
namespace {

constexpr double kTrackHeight = 14;
constexpr double kHandleRadius = 8;
constexpr double kEdgeOverhang = 3; // the sRGB mark reaches this far above and below the track
constexpr double kHatchGap = 4;
// Leaves room for the handle, 16 high plus its pen, and for the sRGB mark, 14 + 2 * 3 = 20 high.
constexpr int kWidgetHeight = 24;

} // namespace

ChannelSlider::ChannelSlider(HuewickModel* model, OklchChannel channel, QWidget* parent)
    : QWidget(parent), m_model(model), m_channel(channel) {
    ChannelSliderAccessible::install();
    setObjectName(QStringLiteral("channelSlider"));
    // Strong focus takes clicks as well as Tab, so the arrow keys work right after a click on the
    // track.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    if (channel == OklchChannel::chroma)
        setToolTip(QStringLiteral("Past the solid mark the color lies outside sRGB and is shown as its "
                                  "nearest sRGB color; the thin line is the edge of Display P3"));
    connect(&adjustment(), &OklchAdjustment::valuesChanged, this, &ChannelSlider::valuesChanged);
    // The colour vision is part of the track's key, so asking for a repaint is enough to have the
    // track made again.
    connect(model, &HuewickModel::colorVisionChanged, this, qOverload<>(&QWidget::update));
}

OklchAdjustment& ChannelSlider::adjustment() const {
    return m_model->adjustment();
}

QSize ChannelSlider::sizeHint() const {
    return {240, kWidgetHeight};
}

QSize ChannelSlider::minimumSizeHint() const {
    return {80, kWidgetHeight};
}

QRectF ChannelSlider::trackRect() const {
    // The handle's centre reaches both ends of the track.
    return {kHandleRadius + 1, (height() - kTrackHeight) / 2.0, width() - 2 * (kHandleRadius + 1),
            kTrackHeight};
}

// The inverse of valueAt inside the track, but without clamping. In a widget 240 wide the track
// starts at 9 and is 222 wide, so 0.25 of a range from 0 to 1 lies at 9 + 0.25 * 222 = 64.5.
double ChannelSlider::xOf(double value) const {
    const ChannelRange range = channelRange(m_channel);
    const QRectF track = trackRect();
    return track.left() + (value - range.minimum) / (range.maximum - range.minimum) * track.width();
}

double ChannelSlider::valueAt(double x) const {
    const ChannelRange range = channelRange(m_channel);
    const QRectF track = trackRect();
    // The clamp lets a drag run past either end and stay at the minimum or maximum. The lower
    // bound of 1 keeps the division sound when the widget is so narrow that the track has no
    // width. In a widget 240 wide, x = 120 gives (120 - 9) / 222 = 0.5.
    const double t = std::clamp((x - track.left()) / std::max(1.0, track.width()), 0.0, 1.0);
    return range.minimum + t * (range.maximum - range.minimum);
}

// The repaint is only scheduled here, so several changes before the next paint cost one rebuild of
// the track at most. The accessibility event carries the value in the units the field shows, the
// same that the accessible interface reports as its current value.
void ChannelSlider::valuesChanged() {
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, adjustment().shownValue(m_channel));
        QAccessible::updateAccessibility(&event);
    }
}

void ChannelSlider::refreshTrack() {
    const QRectF track = trackRect();
    const double dpr = devicePixelRatioF();
    // Sized in device pixels to stay sharp on scaled screens: a track of 222 by 14 at a ratio of
    // 1.5 becomes 333 columns and 21 rows. At least one of each keeps the image from being null.
    const int columns = std::max(1, static_cast<int>(std::lround(track.width() * dpr)));
    const int rows = std::max(1, static_cast<int>(std::lround(track.height() * dpr)));
    // The slider's own channel is set to 0 in the key, so moving this handle keeps the cached
    // track and only a change of another channel makes it stale. The height is not in the key and
    // is compared separately below.
    TrackKey key{adjustment().values().with(m_channel, 0), columns, static_cast<int>(m_model->colorVision())};
    if (key == m_trackKey && !m_track.isNull() && m_track.height() == rows)
        return;
    m_trackKey = key;
    const std::vector<GamutTrack::Column> painted = GamutTrack::columns(key.held, m_channel, columns);
    // The edges are kept as channel values, not pixels; paintEvent places them with xOf.
    m_srgbEdges = GamutTrack::edges(key.held, m_channel, GamutTrack::Gamut::sRGB);
    m_p3Edges = GamutTrack::edges(key.held, m_channel, GamutTrack::Gamut::displayP3);

    // The track in device pixels, made once for each change of the held channels and drawn as
    // it is: one row of column colours copied down, the hatching over what lies outside sRGB,
    // and the rounded ends cut out.
    QImage image(columns, rows, QImage::Format_ARGB32_Premultiplied);
    std::vector<QColor> shown(painted.size());
    // The image is not shared with another yet, so the later scanLine calls do not detach it and
    // this pointer stays valid for the copying below.
    auto* first = reinterpret_cast<QRgb*>(image.scanLine(0));
    for (int i = 0; i < columns; ++i) {
        shown[std::size_t(i)] = toQColor(m_model->shownColor(painted[std::size_t(i)].color));
        // The image format stores premultiplied pixels, so a translucent colour must be multiplied
        // by its alpha before it is written directly.
        first[i] = qPremultiply(shown[std::size_t(i)].rgba());
    }
    for (int y = 1; y < rows; ++y)
        std::memcpy(image.scanLine(y), first, std::size_t(columns) * sizeof(QRgb));

    // Must run before the checkerboard, hatchings and mask are used below, since it makes them fit
    // the present size.
    refreshTrackDecor(columns, rows, dpr);
    if (m_channel == OklchChannel::alpha) { // the translucent columns over a checkerboard
        // A deep copy, because painting the columns on the shared checkerboard would spoil it for
        // the next rebuild.
        QImage under = m_checker.copy();
        QPainter c(&under);
        c.drawImage(0, 0, image);
        c.end();
        image = under;
    }
    QPainter p(&image);
    // Outside sRGB: the fallback under a hatching in the colour that reads on it. The hatching is
    // one tile repeated from the track's origin, so neighbouring runs line up.
    int i = 0;
    // Walks the columns in runs. With 333 columns of which 200 to 332 lie outside sRGB, i stops at
    // 200, last ends one past the run at 333, and the fill is 133 wide.
    while (i < columns) {
        if (painted[std::size_t(i)].insideSRGB) {
            ++i;
            continue;
        }
        int last = i;
        while (last < columns && !painted[std::size_t(last)].insideSRGB)
            ++last;
        // One ink serves the whole run, chosen by the colour in its middle, so that the hatching
        // does not switch between dark and light within it. In the run from 200 to 333 that is
        // column 266.
        const QColor middle = shown[std::size_t((i + last) / 2)];
        const bool darkInk = ui::contrast(middle, Qt::black) > ui::contrast(middle, Qt::white);
        p.fillRect(QRect(i, 0, last - i, rows), QBrush(darkInk ? m_darkHatch : m_lightHatch));
        i = last;
    }
    // The rounded ends.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // DestinationIn multiplies what is painted by the mask's alpha, so the corners turn
    // transparent; the mask's own colour does not matter. It comes last so that the hatching is
    // cut as well.
    p.drawImage(0, 0, m_mask);
    p.end();
    // Set only after the painting, since a ratio set earlier would scale the painter's
    // coordinates, which above are device pixels.
    image.setDevicePixelRatio(dpr);
    m_track = image;
}

void ChannelSlider::refreshTrackDecor(int columns, int rows, double dpr) {
    // A change of the held channels alone leaves the size as it was, so these pieces are reused
    // while the columns are painted again.
    if (m_mask.size() == QSize(columns, rows))
        return;
    m_mask = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    m_mask.fill(Qt::transparent);
    QPainter mask(&m_mask);
    mask.setRenderHint(QPainter::Antialiasing);
    mask.setPen(Qt::NoPen);
    mask.setBrush(Qt::black);
    mask.drawRoundedRect(QRectF(0, 0, columns, rows), rows / 2.0, rows / 2.0);
    mask.end();

    m_checker = QImage(columns, rows, QImage::Format_ARGB32_Premultiplied);
    QPainter checker(&m_checker);
    // Two squares fill the height: 14 rows give squares of 7. With an odd height a thin third row
    // is left over and the image edge clips it.
    const int side = std::max(1, rows / 2);
    for (int row = 0; row * side < rows; ++row)
        for (int col = 0; col * side < columns; ++col)
            checker.fillRect(QRect(col * side, row * side, side, side),
                             (row + col) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
    checker.end();

    // One tile of diagonal lines, as wide as the track is high, so that it repeats seamlessly.
    auto hatch = [rows, dpr](const QColor& ink) {
        QImage tile(rows, rows, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        QPainter t(&tile);
        t.setRenderHint(QPainter::Antialiasing);
        t.setPen(QPen(ink, 1.2 * dpr));
        // A whole number of lines must fit the tile, or they would break at its seams, so the gap
        // is adjusted to suit. At a ratio of 1, 14 rows give 14 / 4 = 3.5, rounded to 4 lines with
        // a gap of 3.5.
        const int lines = std::max(1, static_cast<int>(std::lround(rows / (kHatchGap * dpr))));
        const double gap = double(rows) / lines;
        // Each line runs one tile width to the right as it rises, so the loop also starts lines
        // beyond both sides; those from the left cross the tile, and the outermost fill in the
        // corners.
        for (int i = -lines; i <= 2 * lines; ++i)
            t.drawLine(QPointF(i * gap, rows), QPointF(i * gap + rows, 0));
        return tile;
    };
    m_darkHatch = hatch(QColor(0, 0, 0, 110));
    m_lightHatch = hatch(QColor(255, 255, 255, 140));
}

void ChannelSlider::paintEvent(QPaintEvent*) {
    // Brings the track and both lists of edges up to date before any of them is drawn.
    refreshTrack();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    p.drawImage(track.topLeft(), m_track);
    QPainterPath shape;
    shape.addRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);

    const QColor text = palette().color(QPalette::WindowText);
    p.setPen(QPen(ui::separatorColor(palette()), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // The Display P3 edge: a thin line across the track; the sRGB edge: a solid mark beyond it.
    for (double edge : m_p3Edges) {
        QColor thin = text;
        thin.setAlphaF(0.75f);
        p.setPen(QPen(thin, 1, Qt::DashLine));
        const double x = xOf(edge);
        p.drawLine(QPointF(x, track.top()), QPointF(x, track.bottom()));
    }
    for (double edge : m_srgbEdges) {
        const double x = xOf(edge);
        // A wider line in the window colour goes first and leaves one pixel on each side of the
        // mark, which sets it off from the track.
        p.setPen(QPen(palette().color(QPalette::Window), 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, track.top() - kEdgeOverhang), QPointF(x, track.bottom() + kEdgeOverhang));
        p.setPen(QPen(text, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, track.top() - kEdgeOverhang), QPointF(x, track.bottom() + kEdgeOverhang));
    }

    // The handle: the colour the channels give now, ringed so it shows on every track.
    const double x = xOf(adjustment().values().value(m_channel));
    const QPointF centre(x, height() / 2.0);
    RGBAColor fill = adjustment().values().color();
    // The handles of the other channels stay opaque even for a translucent colour; on the alpha
    // slider the white disc below shows through.
    if (m_channel != OklchChannel::alpha)
        fill.alpha = 1;
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, kHandleRadius, kHandleRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(m_model->shownColor(fill)));
    p.drawEllipse(centre, kHandleRadius - 2.5, kHandleRadius - 2.5);
    // Keyboard focus shows as the panel's ring around the whole slider.
}

void ChannelSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // The change is opened before the first value is set, so the jump to the clicked spot belongs
    // to the same change as the drag that follows.
    adjustment().beginChange();
    adjustment().setValue(m_channel, valueAt(event->position().x()));
}

void ChannelSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        adjustment().setValue(m_channel, valueAt(event->position().x()));
}

void ChannelSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Losing focus may already have ended the drag, and then the release must not close the change
    // a second time.
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    adjustment().setValue(m_channel, valueAt(event->position().x()));
    m_dragging = false;
    adjustment().endChange();
}

void ChannelSlider::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Shift affects the arrow keys alone; Page Up and Page Down are ten units with or without it.
    const int unit = shift ? 10 : 1;
    int units = 0;
    bool toEnd = false;
    bool toMaximum = false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        units = -unit;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        units = unit;
        break;
    case Qt::Key_PageUp:
        units = 10;
        break;
    case Qt::Key_PageDown:
        units = -10;
        break;
    case Qt::Key_Home:
        toEnd = true;
        break;
    case Qt::Key_End:
        toEnd = toMaximum = true;
        break;
    default:
        // Other keys go to the base class before a hold is begun, so they open no change and can
        // reach the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // A key held down repeats its press: the whole hold is one change.
    if (!m_keyHeld) {
        m_keyHeld = true;
        adjustment().beginChange();
    }
    if (toEnd)
        adjustment().setToEnd(m_channel, toMaximum);
    else
        adjustment().step(m_channel, units);
    event->accept();
}

void ChannelSlider::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat can send releases while the key is still down; acting on them would split one
    // hold into many changes.
    if (event->isAutoRepeat() || !m_keyHeld) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    endKeyChange();
    event->accept();
}

void ChannelSlider::endKeyChange() {
    // Focus loss calls this whether or not a key is down, so the flag decides if there is a change
    // to close.
    if (!m_keyHeld)
        return;
    m_keyHeld = false;
    adjustment().endChange();
}

void ChannelSlider::focusOutEvent(QFocusEvent* event) {
    endKeyChange(); // a release that goes elsewhere still ends the hold
    if (m_dragging) {
        m_dragging = false;
        adjustment().endChange();
    }
    QWidget::focusOutEvent(event);
}

void ChannelSlider::changeEvent(QEvent* event) {
    // The outline and marks take their colours from the palette at paint time, so a repaint is
    // enough and the cached track can stay.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace huewick
