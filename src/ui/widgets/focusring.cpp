#include "ui/widgets/focusring.h"

#include "platform/draggablecolorview.h"
#include "ui/widgets/uistyle.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace huewick::ui {

namespace {

constexpr double kButtonRadius = 6; // the panel buttons' corners
constexpr double kIndicatorContrast = 3.0;

bool isKeyboardReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason;
}

// A window losing or regaining the keyboard, or a menu opening over it, moves no focus.
bool keepsTheRing(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool takesRing(const QWidget* widget) {
    // A text field draws its own frame.
    return (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QLineEdit*>(widget);
}

} // namespace

FocusRing* FocusRing::install(QWidget* root) {
    return new FocusRing(root);
}

FocusRing::FocusRing(QWidget* root) : QFocusFrame(root), m_root(root) {
    setObjectName(QStringLiteral("focusRing"));
    hide();
    qApp->installEventFilter(this);
}

void FocusRing::follow(QWidget* target) {
    m_target = target;
    if (!target || !m_root) {
        hide();
        return;
    }
    place();
}

void FocusRing::place() {
    QWidget* target = m_target;
    if (!target || !target->isVisible()) {
        hide();
        return;
    }
    // In the nearest ancestor with room for the whole ring (a swatch fills its cell's width).
    const QRect ring = target->rect().adjusted(-kReach, -kReach, kReach, kReach);
    QWidget* host = target->parentWidget();
    while (host != m_root && host->parentWidget() &&
           !host->rect().contains(QRect(target->mapTo(host, ring.topLeft()), ring.size())))
        host = host->parentWidget();
    if (parentWidget() != host)
        setParent(host);
    setGeometry(QRect(target->mapTo(host, ring.topLeft()), ring.size()));
    show();
    raise();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !m_root)
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (widget == this || !m_root->isAncestorOf(widget))
            break;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (event->type() == QEvent::FocusIn) {
            if (keepsTheRing(reason)) {
                follow(widget == m_keyboardTarget ? widget : nullptr);
            } else {
                m_keyboardTarget = isKeyboardReason(reason) && takesRing(widget) ? widget : nullptr;
                follow(m_keyboardTarget);
            }
        } else if (widget == m_target && !keepsTheRing(reason)) {
            follow(nullptr);
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The control, or a widget that holds it, moved (a relayout, a scroll) or changed.
        if (m_target && widget != this && (widget == m_target || widget->isAncestorOf(m_target)))
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*) {
    const QWidget* target = m_target;
    if (!target)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = target->palette();
    const QColor window = pal.color(QPalette::Window);
    // The text colour, unless a desktop palette puts it too close to the window.
    const QColor ink = withContrast(pal.color(QPalette::WindowText), window, kIndicatorContrast,
                                    window.lightnessF() < 0.5 ? Qt::white : Qt::black);
    double radius = kButtonRadius;
    if (const auto* swatch = qobject_cast<const DraggableColorView*>(target))
        radius = std::min(swatch->cornerRadius(), std::min(target->width(), target->height()) / 2.0);
    // Each band as a filled ring, so its edges stay on the same pixels at every scale.
    auto band = [&](double outer, double inner, const QColor& color) {
        const QRectF out =
            QRectF(rect()).adjusted(kReach - outer, kReach - outer, outer - kReach, outer - kReach);
        const QRectF in =
            QRectF(rect()).adjusted(kReach - inner, kReach - inner, inner - kReach, inner - kReach);
        QPainterPath path;
        path.addRoundedRect(out, radius + outer, radius + outer);
        path.addRoundedRect(in, radius + inner, radius + inner);
        path.setFillRule(Qt::OddEvenFill);
        painter.fillPath(path, color);
    };
    band(kReach, kReach - kBand, ink);
    band(kReach - kBand, 0, window);
}

} // namespace huewick::ui
