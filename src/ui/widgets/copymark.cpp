/*
 * Draws a check mark whose scale and opacity both come from one value, m_progress. setShown()
 * either sets that value at once or animates it, and each animation step repaints the widget. The
 * animation object is created on first animated use and then reused in both directions.
 */
#include "ui/widgets/copymark.h"

#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QFontInfo>
#include <QPainter>
#include <QVariantAnimation>

namespace huewick::ui {

namespace {
constexpr int kEnterMilliseconds = 220;
constexpr int kLeaveMilliseconds = 180;
} // namespace

CopyMark::CopyMark(double points, QWidget* parent) : QWidget(parent), m_points(points) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

double CopyMark::side() const {
    // Asked only when the mark is placed: finding the font's pixel size loads the bold font, which
    // the first frame does not show.
    if (!m_side)
        m_side = QFontInfo(ui::font(m_points, QFont::Bold)).pixelSize();
    return *m_side;
}

QSize CopyMark::sizeHint() const {
    // Rounds up so that a fractional symbol size is not cut off at the edge.
    const int pixels = int(std::ceil(side()));
    return {pixels, pixels};
}

void CopyMark::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void CopyMark::setShown(bool shown, bool animated) {
    // A repeated state is ignored only when nothing is running. During an animation the call goes
    // through, so an unanimated request can still finish the change at once.
    if (shown == m_shown && !(m_animation && m_animation->state() == QAbstractAnimation::Running))
        return;
    m_shown = shown;
    const double target = shown ? 1.0 : 0.0;
    if (!animated) {
        if (m_animation)
            m_animation->stop();
        m_progress = target;
        setVisible(shown);
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toDouble();
            update();
        });
        connect(m_animation, &QVariantAnimation::finished, this, [this] {
            // Hiding waits until the leave animation ends, and the check keeps the mark visible
            // after an enter animation.
            if (!m_shown)
                hide();
        });
    }
    m_animation->stop();
    // Starts from the current progress, so reversing halfway through does not make the mark jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(shown ? kEnterMilliseconds : kLeaveMilliseconds);
    // OutBack runs past 1 before settling, which makes the mark swell briefly; the overshoot has
    // no effect on InCubic.
    QEasingCurve curve(shown ? QEasingCurve::OutBack : QEasingCurve::InCubic);
    curve.setOvershoot(1.2);
    m_animation->setEasingCurve(curve);
    show();
    raise();
    m_animation->start();
}

void CopyMark::paintEvent(QPaintEvent*) {
    if (m_progress <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Opacity is capped at 1 during the overshoot, while the scale below may exceed it.
    painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
    const double scale = std::max(0.0, m_progress);
    const double pixels = side();
    const QSizeF box(pixels, pixels);
    const QPixmap pixmap = SymbolIcon::pixmap(QStringLiteral("checkmark"), box, m_color, devicePixelRatioF());
    // Moving the origin to the centre first makes the mark grow from its middle rather than from a
    // corner.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.drawPixmap(QRectF(QPointF(-pixels / 2, -pixels / 2), box), pixmap, QRectF(pixmap.rect()));
}

} // namespace huewick::ui
