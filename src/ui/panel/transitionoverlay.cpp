/*
 * Animates between two pixmaps on top of its parent and deletes itself at the end. The constructor
 * starts it all: each animation value is stored as the progress and asks for a repaint, which
 * draws both pictures from that one number.
 */
#include "ui/panel/transitionoverlay.h"

#include <QPainter>
#include <QVariantAnimation>

#include <utility>

namespace huewick::ui {

TransitionOverlay::TransitionOverlay(QPixmap from, QPixmap to, Motion motion, QWidget* parent)
    : QWidget(parent), m_from(std::move(from)), m_to(std::move(to)), m_motion(motion) {
    setObjectName(QStringLiteral("workspaceTransition"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent must not be null; its size is read once, here.
    setGeometry(parent->rect());
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kMilliseconds);
    // A spring with a little overshoot, like the palette change it accompanies.
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(0.9);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        update();
    });
    // The overlay must be created with new, since it is deleted here, its child animation with it.
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    show();
    raise();
    m_animation->start();
}

void TransitionOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const double p = m_progress;
    // The overshoot takes p past 1. The positions may follow it, but opacity has to stay between 0
    // and 1.
    const double fade = std::clamp(p, 0.0, 1.0);
    painter.setOpacity(1.0 - fade);
    painter.drawPixmap(QPointF(m_motion.leaveTo * p, 0), m_from);
    painter.setOpacity(fade);
    // With enterFrom 40 and p 0.25 the new picture sits at 30 with opacity 0.25; at p 1 it rests
    // at 0, fully opaque.
    painter.drawPixmap(QPointF(m_motion.enterFrom * (1.0 - p), 0), m_to);
}

} // namespace huewick::ui
