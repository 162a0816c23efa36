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

namespace huewick {
namespace {

constexpr double kTrackHeight = 14;
constexpr double kHandleRadius = 8;
constexpr double kEdgeOverhang = 3; // the sRGB mark reaches this far above and below the track
constexpr double kHatchGap = 4;
constexpr int kWidgetHeight = 24;

} // namespace

ChannelSlider::ChannelSlider(HuewickModel* model, OklchChannel channel, QWidget* parent)
    : QWidget(parent), m_model(model), m_channel(channel) {
    ChannelSliderAccessible::install();
    setObjectName(QStringLiteral("channelSlider"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    if (channel == OklchChannel::chroma)
        setToolTip(QStringLiteral("Past the solid mark the color lies outside sRGB and is shown as its "
                                  "nearest sRGB color; the thin line is the edge of Display P3"));
    connect(&adjustment(), &OklchAdjustment::valuesChanged, this, &ChannelSlider::valuesChanged);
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

double ChannelSlider::xOf(double value) const {
    const ChannelRange range = channelRange(m_channel);
    const QRectF track = trackRect();
    return track.left() + (value - range.minimum) / (range.maximum - range.minimum) * track.width();
}

double ChannelSlider::valueAt(double x) const {
    const ChannelRange range = channelRange(m_channel);
    const QRectF track = trackRect();
    const double t = std::clamp((x - track.left()) / std::max(1.0, track.width()), 0.0, 1.0);
    return range.minimum + t * (range.maximum - range.minimum);
}

void ChannelSlider::valuesChanged() {
    update();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, adjustment().shownValue(m_channel));
        QAccessible::updateAccessibility(&event);
    }
}

void ChannelSlider::refreshTrack() {
    const QRectF track = trackRect();
    const int columns = std::max(1, static_cast<int>(std::lround(track.width() * devicePixelRatioF())));
    TrackKey key{adjustment().values().with(m_channel, 0), columns, static_cast<int>(m_model->colorVision())};
    if (key == m_trackKey && !m_track.isNull())
        return;
    m_trackKey = key;
    const std::vector<GamutTrack::Column> painted = GamutTrack::columns(key.held, m_channel, columns);
    m_track = QImage(columns, 1, QImage::Format_ARGB32_Premultiplied);
    m_outside.clear();
    for (int i = 0; i < columns; ++i) {
        const GamutTrack::Column& column = painted[static_cast<std::size_t>(i)];
        m_track.setPixelColor(i, 0, toQColor(m_model->shownColor(column.color)));
        if (!column.insideSRGB) {
            if (!m_outside.empty() && m_outside.back().second == i)
                m_outside.back().second = i + 1;
            else
                m_outside.emplace_back(i, i + 1);
        }
    }
    m_srgbEdges = GamutTrack::edges(key.held, m_channel, GamutTrack::Gamut::sRGB);
    m_p3Edges = GamutTrack::edges(key.held, m_channel, GamutTrack::Gamut::displayP3);
}

void ChannelSlider::paintEvent(QPaintEvent*) {
    refreshTrack();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QPainterPath shape;
    shape.addRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);

    p.save();
    p.setClipPath(shape);
    if (m_channel == OklchChannel::alpha) { // a checkerboard under the translucent columns
        const double side = kTrackHeight / 2;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col * side < track.width(); ++col)
                p.fillRect(QRectF(track.left() + col * side, track.top() + row * side, side, side),
                           (row + col) % 2 ? QColor(204, 204, 204) : QColor(255, 255, 255));
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(track, m_track);

    // Outside sRGB: the fallback under a hatching in the colour that reads on it.
    const double perColumn = track.width() / m_track.width();
    for (const auto& [first, last] : m_outside) {
        const QRectF run(track.left() + first * perColumn, track.top(), (last - first) * perColumn,
                         track.height());
        const QColor middle = m_track.pixelColor((first + last) / 2, 0);
        const QColor ink = ui::contrast(middle, Qt::black) > ui::contrast(middle, Qt::white)
                               ? QColor(0, 0, 0, 110)
                               : QColor(255, 255, 255, 140);
        p.save();
        p.setClipRect(run, Qt::IntersectClip);
        p.setPen(QPen(ink, 1.2));
        for (double x = run.left() - track.height(); x < run.right(); x += kHatchGap)
            p.drawLine(QPointF(x, track.bottom()), QPointF(x + track.height(), track.top()));
        p.restore();
    }
    p.restore();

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
        p.setPen(QPen(palette().color(QPalette::Window), 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, track.top() - kEdgeOverhang), QPointF(x, track.bottom() + kEdgeOverhang));
        p.setPen(QPen(text, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, track.top() - kEdgeOverhang), QPointF(x, track.bottom() + kEdgeOverhang));
    }

    // The handle: the colour the channels give now, ringed so it shows on every track.
    const double x = xOf(adjustment().values().value(m_channel));
    const QPointF centre(x, height() / 2.0);
    RGBAColor fill = adjustment().values().color();
    if (m_channel != OklchChannel::alpha)
        fill.alpha = 1;
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, kHandleRadius, kHandleRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(m_model->shownColor(fill)));
    p.drawEllipse(centre, kHandleRadius - 2.5, kHandleRadius - 2.5);
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, kHandleRadius + 1.5, kHandleRadius + 1.5);
    }
}

void ChannelSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    adjustment().beginChange();
    adjustment().setValue(m_channel, valueAt(event->position().x()));
}

void ChannelSlider::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        adjustment().setValue(m_channel, valueAt(event->position().x()));
}

void ChannelSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    adjustment().setValue(m_channel, valueAt(event->position().x()));
    m_dragging = false;
    adjustment().endChange();
}

void ChannelSlider::keyPressEvent(QKeyEvent* event) {
    const bool shift = event->modifiers() & Qt::ShiftModifier;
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
    if (event->isAutoRepeat() || !m_keyHeld) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    endKeyChange();
    event->accept();
}

void ChannelSlider::endKeyChange() {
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
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace huewick
