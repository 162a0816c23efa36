#include "ui/widgets/textlabel.h"

#include "ui/widgets/symbolicon.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <vector>

namespace huewick::ui {

namespace {
constexpr int kSymbolGap = 4;

// Whether the painter lays text out at the resolution a QFontMetrics of the bare font measures at
// (the primary screen's).
bool atDefaultResolution(const QPainter& painter) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary && painter.device() &&
           painter.device()->logicalDpiX() == qRound(primary->logicalDotsPerInchX());
}
} // namespace

TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::setText(const QString& newText, ContentTransition transition) {
    const QString old = text();
    if (old == newText)
        return;
    QLabel::setText(newText);
    if (transition == ContentTransition::none || wordWrap()) {
        if (m_animation)
            m_animation->stop();
        m_progress = 1;
        return;
    }
    m_previousText = old;
    m_transition = transition;
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(kTransitionMilliseconds);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    m_progress = 0;
    m_animation->start();
}

bool TextLabel::isTransitioning() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void TextLabel::setLevel(Level level) {
    m_level = level;
    update();
}

void TextLabel::setFixedColor(const QColor& color) {
    m_fixedColor = color;
    update();
}

void TextLabel::setSymbol(const QString& name) {
    m_symbol = name;
    updateGeometry();
    update();
}

double TextLabel::symbolSide() const {
    if (m_symbol.isEmpty())
        return 0;
    return QFontInfo(font()).pixelSize() * 1.05;
}

QSize TextLabel::sizeHint() const {
    if (wordWrap())
        return QLabel::sizeHint();
    // Layouts ask again and again; shaping the text each time was most of a start's layout work.
    // The text can change through QLabel::setText, which tells nothing, so the text, font and
    // symbol it was measured with are kept and compared.
    return measured().size;
}

const TextLabel::MeasuredHint& TextLabel::measured() const {
    if (m_hint && m_hint->text == text() && m_hint->font == font() && m_hint->symbol == m_symbol)
        return *m_hint;
    const QFontMetrics metrics(font());
    const int symbol = int(std::ceil(symbolSide()));
    const int advance = metrics.horizontalAdvance(text());
    int width = advance + 1;
    if (symbol)
        width += symbol + (text().isEmpty() ? 0 : kSymbolGap);
    m_hint =
        MeasuredHint{text(), font(), m_symbol, QSize(width, std::max(metrics.height(), symbol)), advance};
    return *m_hint;
}

QSize TextLabel::minimumSizeHint() const {
    if (wordWrap())
        return QLabel::minimumSizeHint();
    const QSize hint = sizeHint();
    return {std::min(hint.width(), int(std::ceil(symbolSide())) + 12), hint.height()};
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = m_fixedColor.isValid() ? m_fixedColor : levelColor(palette(), m_level);
    QRect area = contentsRect();
    if (!m_symbol.isEmpty()) {
        const double side = symbolSide();
        const QSizeF box(side, side);
        const QFontMetrics metrics(font());
        // Centre the symbol on the text line when there is text, else in the label.
        double x = area.left();
        if (text().isEmpty())
            x = area.left() + (area.width() - side) / 2;
        const double y = area.top() + (std::max<double>(metrics.height(), area.height()) - side) / 2;
        painter.drawPixmap(QPointF(x, y), SymbolIcon::pixmap(m_symbol, box, color, devicePixelRatioF()));
        area.setLeft(area.left() + int(std::ceil(side)) + kSymbolGap);
    }
    if (text().isEmpty())
        return;
    painter.setPen(color);
    painter.setFont(font());
    if (wordWrap()) {
        // As many lines as the label's width needs, balanced, so no word is left alone at the end.
        QRect box = area;
        box.setWidth(int(std::ceil(balancedWrapWidth(font(), text(), area.width()))));
        if (alignment() & Qt::AlignHCenter)
            box.moveLeft(area.left() + (area.width() - box.width()) / 2);
        else if (alignment() & Qt::AlignRight)
            box.moveRight(area.right());
        painter.drawText(box, int(alignment()) | Qt::TextWordWrap, text());
        return;
    }
    paintLine(painter, area);
}

void TextLabel::paintLine(QPainter& painter, const QRect& area) {
    const int flags = int(alignment() & ~Qt::AlignJustify) | Qt::TextSingleLine;
    const QFontMetrics metrics = painter.fontMetrics();
    auto draw = [&](const QString& string, double opacity) {
        painter.setOpacity(opacity);
        // The label's own text, measured already, needs no eliding when it is a pixel narrower
        // than the line (the measure is rounded): shaping it once more only to learn that was
        // a third of the text work of a frame. The measure holds for the painter's font at the
        // default resolution, the one it was taken at.
        const bool fits = string == text() && painter.font() == font() && atDefaultResolution(painter) &&
                          measured().advance + 1 <= area.width();
        painter.drawText(area, flags,
                         fits ? string : metrics.elidedText(string, Qt::ElideRight, area.width()));
    };
    const double p = std::clamp(m_progress, 0.0, 1.0);
    if (!isTransitioning() || m_transition == ContentTransition::none) {
        draw(text(), 1);
        return;
    }
    const QString& now = text();
    const QString& before = m_previousText;
    const bool rolls = m_transition == ContentTransition::numericText && now.size() == before.size() &&
                       metrics.horizontalAdvance(now) <= area.width() &&
                       metrics.horizontalAdvance(before) <= area.width();
    if (!rolls) {
        draw(before, 1 - p);
        draw(now, p);
        return;
    }
    // The unchanged characters are the new text itself, drawn whole with the changed ones cut
    // out; each changed character rolls in its own cell by most of a line.
    const QFontMetricsF exact(painter.font());
    const double travel = exact.height() * 0.6;
    const int cellFlags = int(Qt::AlignLeft | (alignment() & Qt::AlignVertical_Mask)) | Qt::TextSingleLine;
    QRegion still(rect());
    std::vector<std::pair<QRectF, qsizetype>> changed;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (now.at(i) == before.at(i))
            continue;
        const double left = area.left() + exact.horizontalAdvance(now.left(i));
        const double right = area.left() + exact.horizontalAdvance(now.left(i + 1));
        const QRectF cell(left, area.top(), right - left, area.height());
        changed.emplace_back(cell, i);
        still -= QRect(QPoint(int(std::floor(left)), 0), QPoint(int(std::ceil(right)) - 1, height()));
    }
    painter.save();
    painter.setClipRegion(still);
    draw(now, 1);
    painter.restore();
    painter.save();
    painter.setClipRect(rect());
    for (const auto& [cell, i] : changed) {
        // A little room on both sides, so antialiased edges are not cut.
        const QRectF box = cell.adjusted(-1, 0, 1, 0);
        const QRectF glyph(cell.left(), cell.top(), cell.width() + 2, cell.height());
        painter.save();
        painter.setClipRect(box);
        painter.setOpacity(1 - p);
        painter.drawText(glyph.translated(0, -travel * p), cellFlags, QString(before.at(i)));
        painter.setOpacity(p);
        painter.drawText(glyph.translated(0, travel * (1 - p)), cellFlags, QString(now.at(i)));
        painter.restore();
    }
    painter.restore();
    painter.setOpacity(1);
}

} // namespace huewick::ui
