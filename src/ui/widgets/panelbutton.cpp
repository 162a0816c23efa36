#include "ui/widgets/panelbutton.h"

#include "ui/widgets/panelbuttonaccessible.h"
#include "ui/widgets/symbolicon.h"
#include "ui/widgets/uistyle.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace huewick::ui {

namespace {
constexpr int kHeight = 28;
constexpr int kPaddingX = 10;
constexpr int kIconGap = 6;
constexpr double kRadius = 6;
// A title on a prominent fill; a fill that stands out from the window; an outline that does.
constexpr double kReadableContrast = 4.5;
constexpr double kVisibleFillContrast = 1.5;
constexpr double kOutlineContrast = 3.0;
} // namespace

PanelButton::PanelButton(Kind kind, const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_kind(kind) {
    PanelButtonAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    setCursor(Qt::ArrowCursor);
    if (m_kind == Kind::segment) {
        setCheckable(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
}

void PanelButton::setTint(const QColor& fill, const QColor& text) {
    m_tint = fill;
    m_tintText = text;
    applyColors();
    update();
}

void PanelButton::setSymbol(const QString& name) {
    m_symbol = name;
    // The symbol is drawn in the button's text colour, which ButtonText carries.
    setIcon(SymbolIcon::icon(name, this, QPalette::ButtonText));
    setIconSize(QSize(14, 14));
    applyColors();
    updateGeometry();
}

QColor PanelButton::textColor() const {
    const QPalette& pal = palette();
    switch (m_kind) {
    case Kind::prominent:
        return m_tintText.isValid() ? m_tintText : pal.color(QPalette::HighlightedText);
    case Kind::destructive:
        return pal.color(QPalette::Window).lightness() < 128 ? QColor(0xFF, 0x6B, 0x6B)
                                                             : QColor(0xCE, 0x2C, 0x31);
    default:
        return pal.color(QPalette::WindowText);
    }
}

void PanelButton::applyColors() {
    // Keep ButtonText equal to the drawn text colour so the symbol engine draws in it too.
    m_applying = true;
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, textColor());
    setPalette(pal);
    m_applying = false;
}

void PanelButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyColors();
    QPushButton::changeEvent(event);
}

void PanelButton::keyPressEvent(QKeyEvent* event) {
    // A push button that is not a dialog's default ignores Return; every panel button takes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        animateClick();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PanelButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void PanelButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

QString PanelButton::displayedText() const {
    if (text().isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    const double symbol = icon().isNull() ? 0 : iconSize().width() + kIconGap;
    // The padding gives way before the title does: cut only what cannot fit in the whole button.
    const double room = width() - symbol - 2;
    if (metrics.horizontalAdvance(text()) <= room)
        return text();
    return metrics.elidedText(text(), Qt::ElideRight, std::max(0.0, room - 2.0 * kPaddingX));
}

QSize PanelButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    int width = 2 * kPaddingX;
    if (!text().isEmpty())
        width += int(std::ceil(metrics.horizontalAdvance(text()))) + 2; // advances are fractional
    if (!icon().isNull())
        width += iconSize().width() + (text().isEmpty() ? 0 : kIconGap);
    if (text().isEmpty())
        width = std::max(kHeight, iconSize().width() + 14);
    return {width, std::max(kHeight, int(std::ceil(metrics.height())) + 10)};
}

QSize PanelButton::minimumSizeHint() const {
    return m_kind == Kind::segment ? QSize(40, sizeHint().height()) : sizeHint();
}

void PanelButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool enabled = isEnabled();
    const bool pressed = isDown();

    QColor fill = Qt::transparent;
    QColor border = Qt::transparent;
    switch (m_kind) {
    case Kind::prominent: {
        fill = m_tint.isValid() ? m_tint : pal.color(QPalette::Highlight);
        if (pressed)
            fill = fill.darker(118);
        else if (m_hovered && enabled)
            fill = fill.lighter(108);
        if (!enabled)
            fill.setAlphaF(fill.alphaF() * 0.55f);
        const QColor window = pal.color(QPalette::Window);
        fill = over(fill, window);
        if (enabled) {
            // The title stays readable on every tint: the fill moves away from the text colour
            // until they reach 4.5:1.
            const QColor ink = textColor();
            fill = withContrast(fill, ink, kReadableContrast, ink.lightnessF() < 0.5 ? Qt::white : Qt::black);
        }
        // A tint too close to the window (white on a light desktop, black on a dark one) would
        // leave no visible button: it gets an outline, the tint taken towards the text colour
        // until the outline stands out.
        if (contrast(fill, window) < kVisibleFillContrast)
            border = withContrast(fill, window, kOutlineContrast, pal.color(QPalette::WindowText));
        break;
    }
    case Kind::bordered:
        fill = levelColor(pal, pressed ? Level::tertiary : Level::quaternary);
        if (isCheckable() && isChecked() && !pressed) // on: a firmer fill
            fill.setAlphaF(0.26f);
        else if (m_hovered && !pressed)
            fill.setAlphaF(0.18f);
        border = separatorColor(pal);
        break;
    case Kind::borderless:
    case Kind::destructive:
        if (pressed)
            fill = levelColor(pal, Level::quaternary);
        else if (m_hovered && enabled) {
            fill = levelColor(pal, Level::quaternary);
            fill.setAlphaF(0.07f);
        }
        break;
    case Kind::segment:
        if (isChecked()) {
            fill = pal.color(QPalette::Window).lightness() < 128 ? QColor(255, 255, 255, 46)
                                                                 : QColor(255, 255, 255);
            border = separatorColor(pal);
        } else if (m_hovered || pressed) {
            fill = levelColor(pal, Level::quaternary);
            fill.setAlphaF(pressed ? 0.14f : 0.07f);
        }
        break;
    }
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, fill);
    if (border.alpha()) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }

    QColor ink = textColor();
    if (!enabled)
        ink.setAlphaF(ink.alphaF() * 0.45f);
    const QFontMetricsF metrics(font());
    const bool hasIcon = !icon().isNull();
    const int iconWidth = hasIcon ? iconSize().width() : 0;
    const QString shown = displayedText();
    const double contentWidth = iconWidth + (shown.isEmpty() ? 0 : metrics.horizontalAdvance(shown)) +
                                (hasIcon && !shown.isEmpty() ? kIconGap : 0);
    double x = std::max(0.0, (width() - contentWidth) / 2.0);
    if (hasIcon) {
        const QSize side = iconSize();
        const QPixmap pixmap = SymbolIcon::pixmap(m_symbol, side, ink, devicePixelRatioF());
        painter.drawPixmap(QPointF(x, (height() - side.height()) / 2.0), pixmap);
        x += iconWidth + kIconGap;
    }
    if (!shown.isEmpty()) {
        painter.setPen(ink);
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

} // namespace huewick::ui
