/*
 * Paints a small card from a theme palette: a headline, a caption and a dotted line of text on the
 * left, a pill on the right. contentHeight() fixes the height from the font metrics alone, and
 * both the size hint and paintEvent() use it, so the drawing fits the hinted height. Texts stay on
 * one line and are elided when the card is narrow. A new palette therefore changes colours only,
 * never the size.
 */
#include "ui/themepreview.h"

#include "platform/qcolorconversion.h"
#include "ui/uistyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace huewick {

namespace {
constexpr int kOuterPadding = 7;
constexpr int kInnerPadding = 15;
constexpr double kOuterRadius = 18;
constexpr double kInnerRadius = 14;
constexpr int kRowSpacing = 14;
constexpr int kTextSpacing = 5;
constexpr int kDotSide = 7;
constexpr int kDotSpacing = 6;
constexpr int kPillPaddingX = 14;
constexpr int kPillPaddingY = 8;

QFont headlineFont() { return ui::font(14, QFont::DemiBold); }
QFont captionFont() { return ui::font(11); }
QFont activeFont() { return ui::font(10, QFont::Medium); }
QFont pillFont() { return ui::font(11, QFont::DemiBold); }

const QString kHeadline = QStringLiteral("Interface preview");
const QString kCaption = QStringLiteral("Readable hierarchy, restrained color.");
const QString kActive = QStringLiteral("Active palette");
const QString kAction = QStringLiteral("Action");
} // namespace

QColor ThemePreview::roleColor(const ThemePalette& palette, std::initializer_list<const char*> names,
                               const QColor& fallback) {
    // Order is priority: with {"Surface", "Background"}, a palette without "Surface" gives its
    // "Background", and the fallback is used only when both are absent.
    for (const char* name : names)
        if (auto color = palette.color(name))
            return toQColor(*color);
    return fallback;
}

ThemePreview::ThemePreview(const ThemePalette& palette, QWidget* parent) : QWidget(parent), m_palette(palette) {
    setObjectName(QStringLiteral("ThemePreview"));
    setAccessibleName(QStringLiteral("Interface preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThemePreview::setThemePalette(const ThemePalette& palette) {
    // An equal palette would paint the same picture, so the repaint is skipped.
    if (palette == m_palette)
        return;
    m_palette = palette;
    update();
}

int ThemePreview::contentHeight() const {
    // The three text rows with two gaps stand beside the pill, so the taller of the two decides.
    // Line heights of 18, 14 and 13 give 18 + 5 + 14 + 5 + 13 = 55, against 14 + 16 = 30 for a
    // pill with a 14 pixel line.
    const int text = QFontMetrics(headlineFont()).height() + kTextSpacing + QFontMetrics(captionFont()).height() +
                     kTextSpacing + std::max(kDotSide, QFontMetrics(activeFont()).height());
    const int pill = QFontMetrics(pillFont()).height() + 2 * kPillPaddingY;
    return std::max(text, pill);
}

QSize ThemePreview::sizeHint() const {
    // Both paddings apply above and below, adding 2 * (7 + 15) = 44 to the content height.
    return {360, contentHeight() + 2 * (kOuterPadding + kInnerPadding)};
}

QSize ThemePreview::minimumSizeHint() const { return {120, sizeHint().height()}; }

void ThemePreview::paintEvent(QPaintEvent*) {
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor outer = roleColor(m_palette, {"Background"}, white);
    const QColor inner = roleColor(m_palette, {"Surface", "Background"}, white);
    const QColor text = roleColor(m_palette, {"Text"}, black);
    const QColor dot = roleColor(m_palette, {"Accent", "Primary", "Text"}, black);
    const QColor pillFill = roleColor(m_palette, {"Primary", "Text"}, black);
    const QColor pillText = roleColor(m_palette, {"On primary", "Background"}, white);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half the 0.75 wide outline falls outside its path, so the path is inset by 0.375 to keep the
    // stroke within the widget.
    const QRectF outerRect = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    QPainterPath outerPath;
    outerPath.addRoundedRect(outerRect, kOuterRadius, kOuterRadius);
    painter.fillPath(outerPath, outer);
    const QRectF innerRect = QRectF(rect()).adjusted(kOuterPadding, kOuterPadding, -kOuterPadding, -kOuterPadding);
    QPainterPath innerPath;
    innerPath.addRoundedRect(innerRect, kInnerRadius, kInnerRadius);
    painter.fillPath(innerPath, inner);

    const QRectF content = innerRect.adjusted(kInnerPadding, kInnerPadding, -kInnerPadding, -kInnerPadding);
    const int height = contentHeight();
    // Height beyond the hint is split evenly above and below the content.
    const double top = content.top() + (content.height() - height) / 2;

    // The pill, at the trailing edge, centred vertically.
    const QFontMetrics pillMetrics(pillFont());
    const double pillWidth = pillMetrics.horizontalAdvance(kAction) + 2 * kPillPaddingX;
    const double pillHeight = pillMetrics.height() + 2 * kPillPaddingY;
    const QRectF pillRect(content.right() - pillWidth, top + (height - pillHeight) / 2, pillWidth, pillHeight);
    QPainterPath pillPath;
    // A radius of half the height makes the pill's ends full semicircles.
    pillPath.addRoundedRect(pillRect, pillHeight / 2, pillHeight / 2);
    painter.fillPath(pillPath, pillFill);
    painter.setFont(pillFont());
    painter.setPen(pillText);
    painter.drawText(pillRect, Qt::AlignCenter, kAction);

    // The texts, leading, in the remaining width.
    const double textWidth = std::max(0.0, pillRect.left() - kRowSpacing - content.left());
    // The text column is measured on its own here, because contentHeight() may be the pill's
    // height; the column is then centred in that height.
    double y = top + (height - (QFontMetrics(headlineFont()).height() + kTextSpacing + QFontMetrics(captionFont()).height() +
                                 kTextSpacing + std::max(kDotSide, QFontMetrics(activeFont()).height()))) / 2;
    // Draws one elided line at the current y and returns its height. It doesn't move y itself, so
    // the caller adds the height and the gap.
    auto line = [&](const QFont& font, const QColor& color, const QString& string, double x) {
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(color);
        // A line that starts further right gets less width, so it ends at the same edge as the
        // others.
        const double width = std::max(0.0, textWidth - (x - content.left()));
        painter.drawText(QRectF(x, y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(string, Qt::ElideRight, int(width)));
        return metrics.height();
    };
    y += line(headlineFont(), text, kHeadline, content.left()) + kTextSpacing;
    QColor caption = text;
    // Scales the text colour's own alpha, so a translucent text colour gives a caption that is
    // fainter still.
    caption.setAlphaF(caption.alphaF() * 0.72f);
    y += line(captionFont(), caption, kCaption, content.left()) + kTextSpacing;
    const int activeHeight = std::max(kDotSide, QFontMetrics(activeFont()).height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The dot is centred in its row: in a row 13 high it starts 3 below y.
    painter.drawEllipse(QRectF(content.left(), y + (activeHeight - kDotSide) / 2.0, kDotSide, kDotSide));
    line(activeFont(), text, kActive, content.left() + kDotSide + kDotSpacing);

    // The outline over everything.
    QColor outline = text;
    outline.setAlphaF(outline.alphaF() * 0.10f);
    // The dot's brush is still set, and drawPath() would fill the whole card with it.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 0.75));
    painter.drawPath(outerPath);
}

} // namespace huewick
