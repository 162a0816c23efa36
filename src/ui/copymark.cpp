/*
 * Paints a checkmark that grows in when shown and shrinks away when hidden. setShown records the
 * wanted state in m_shown and either jumps m_progress to its end or lets one reused animation move
 * it; paintEvent turns m_progress into size and opacity. The widget stays visible while it leaves,
 * so m_shown and not isVisible() holds the wanted state.
 */
#include "ui/copymark.h"

#include "ui/symbolicon.h"
#include "ui/uistyle.h"

#include <QFontInfo>
#include <QPainter>
#include <QVariantAnimation>

namespace huewick::ui {

namespace {
constexpr int kEnterMilliseconds = 220;
constexpr int kLeaveMilliseconds = 180;
} // namespace

CopyMark::CopyMark(double points, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_side = QFontInfo(ui::font(points, QFont::Bold)).pixelSize();
    resize(sizeHint());
    hide();
}

QSize CopyMark::sizeHint() const {
    const int side = int(std::ceil(m_side));
    return {side, side};
}

void CopyMark::setColor(const QColor& color) {
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void CopyMark::setShown(bool shown, bool animated) {
    // A repeated request still passes while an animation runs, so that an unanimated call can cut
    // it short.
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
            if (!m_shown)
                hide();
        });
    }
    m_animation->stop();
    // Starting from the current progress keeps a reversal smooth: hidden at 0.6 on the way in, the
    // mark runs from 0.6 to 0 without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setDuration(shown ? kEnterMilliseconds : kLeaveMilliseconds);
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
    // OutBack carries m_progress above 1 before it settles. At 1.05 the mark is scaled to 105 %,
    // while the opacity is held at 1.
    painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
    const double scale = std::max(0.0, m_progress);
    const QSizeF side(m_side, m_side);
    const QPixmap pixmap =
        SymbolIcon::pixmap(QStringLiteral("checkmark"), side, m_color, devicePixelRatioF());
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.drawPixmap(QRectF(QPointF(-m_side / 2, -m_side / 2), side), pixmap, QRectF(pixmap.rect()));
}

} // namespace huewick::ui
