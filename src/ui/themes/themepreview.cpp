/*
 * Paints a small card from a theme palette, with texts that wrap and a height that follows the
 * width. layoutFor() works out every content rectangle and the total height from a width alone;
 * heightForWidth() reports that height and paintEvent() draws into the same rectangles, so
 * measuring and painting can't drift apart. The palette supplies colours only, so changing it
 * needs a repaint but no new layout. A change to fonts, texts or spacing has to go through
 * layoutFor() to reach both.
 */
#include "ui/themes/themepreview.h"

#include "platform/qcolorconversion.h"
#include "ui/widgets/uistyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <utility>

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

QFont headlineFont() {
    return ui::font(14, QFont::DemiBold);
}
QFont captionFont() {
    return ui::font(11);
}
QFont activeFont() {
    return ui::font(10, QFont::Medium);
}
QFont pillFont() {
    return ui::font(11, QFont::DemiBold);
}

const QString kHeadline = QStringLiteral("Interface preview");
const QString kCaption = QStringLiteral("Readable hierarchy, restrained color.");
const QString kActive = QStringLiteral("Active palette");
const QString kAction = QStringLiteral("Action");
} // namespace

QColor ThemePreview::roleColor(const ThemePalette& palette, std::initializer_list<const char*> names,
                               const QColor& fallback) {
    // The first name found wins, so callers list the preferred role first and its substitutes
    // after it.
    for (const char* name : names)
        if (auto color = palette.color(name))
            return toQColor(*color);
    return fallback;
}

ThemePreview::ThemePreview(ThemePalette palette, QWidget* parent)
    : QWidget(parent), m_palette(std::move(palette)) {
    setObjectName(QStringLiteral("ThemePreview"));
    setAccessibleName(QStringLiteral("Interface preview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ThemePreview::setThemePalette(const ThemePalette& palette) {
    if (palette == m_palette)
        return;
    m_palette = palette;
    // No updateGeometry() is needed, because no size here depends on the palette.
    update();
}

// Works from the top left of a preview exactly as high as its content. It reads no member, so the
// same width gives the same result for measuring and for painting.
ThemePreview::Layout ThemePreview::layoutFor(double width) {
    Layout layout;
    const double inset = kOuterPadding + kInnerPadding;
    const double contentLeft = inset;
    // Below a width of 44 the two insets alone use up everything, and the content width stays at
    // 0.
    const double contentWidth = std::max(0.0, width - 2 * inset);

    const QFontMetricsF pillMetrics(pillFont());
    // Rounded up to whole pixels, so the pill is never smaller than its label plus padding.
    const QSizeF pill(std::ceil(pillMetrics.horizontalAdvance(kAction)) + 2 * kPillPaddingX,
                      std::ceil(pillMetrics.height()) + 2 * kPillPaddingY);

    // The text column takes the width the pill and the spacing leave; each text wraps in it.
    const double textWidth = std::max(1.0, contentWidth - pill.width() - kRowSpacing);
    // Gives the height a text needs when wrapped at width w. The box is 1e6 high so that height
    // sets no practical limit.
    auto wrapped = [](const QFont& font, const QString& string, double w) {
        const QFontMetricsF metrics(font);
        return std::ceil(
            metrics.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignLeft, string).height());
    };
    // Texts that need more than one line wrap in balanced lines.
    const double headlineWidth =
        std::min(textWidth, ui::balancedWrapWidth(headlineFont(), kHeadline, textWidth));
    const double captionWidth =
        std::min(textWidth, ui::balancedWrapWidth(captionFont(), kCaption, textWidth));
    // The third text shares its row with the dot, which costs it 7 + 6 = 13 of the column's width.
    const double activeRoom = std::max(1.0, textWidth - kDotSide - kDotSpacing);
    const double activeTextWidth =
        std::min(activeRoom, ui::balancedWrapWidth(activeFont(), kActive, activeRoom));
    const double headline = wrapped(headlineFont(), kHeadline, headlineWidth);
    const double caption = wrapped(captionFont(), kCaption, captionWidth);
    const double activeText = wrapped(activeFont(), kActive, activeTextWidth);
    // The row is never lower than the dot, however small the text.
    const double active = std::max<double>(kDotSide, activeText);
    const double column = headline + kTextSpacing + caption + kTextSpacing + active;
    // The taller of the text column and the pill sets the height, and the other is centred against
    // it. A column of 55 beside a pill of 30 puts the pill 12.5 below the top inset; once the
    // texts wrap, the column grows and the pill stays in the middle.
    const double row = std::max(column, pill.height());

    const double top = inset;
    layout.pill =
        QRectF(QPointF(contentLeft + contentWidth - pill.width(), top + (row - pill.height()) / 2), pill);
    double y = top + (row - column) / 2;
    layout.headline = QRectF(contentLeft, y, headlineWidth, headline);
    y += headline + kTextSpacing;
    layout.caption = QRectF(contentLeft, y, captionWidth, caption);
    y += caption + kTextSpacing;
    layout.dot = QRectF(contentLeft, y + (active - kDotSide) / 2, kDotSide, kDotSide);
    layout.active = QRectF(contentLeft + kDotSide + kDotSpacing, y + (active - activeText) / 2,
                           activeTextWidth, activeText);
    // Rounded up so that the cast to int in heightForWidth() cuts nothing off. A row of 55 gives
    // 55 + 44 = 99.
    layout.height = std::ceil(row + 2 * inset);
    return layout;
}

int ThemePreview::heightForWidth(int width) const {
    return int(layoutFor(width).height);
}

QSize ThemePreview::sizeHint() const {
    return {360, heightForWidth(360)};
}

// Its least height is that of the widest preview, one line per text: a layout takes the minimum
// height as a floor, so the narrow preview's height there would leave blank space below.
QSize ThemePreview::minimumSizeHint() const {
    return {120, heightForWidth(QWIDGETSIZE_MAX)};
}

void ThemePreview::paintEvent(QPaintEvent*) {
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor outer = roleColor(m_palette, {"Background"}, white);
    const QColor inner = roleColor(m_palette, {"Surface", "Background"}, white);
    const QColor textColor = roleColor(m_palette, {"Text"}, black);
    const QColor dot = roleColor(m_palette, {"Accent", "Primary", "Text"}, black);
    const QColor pillFill = roleColor(m_palette, {"Primary", "Text"}, black);
    const QColor pillText = roleColor(m_palette, {"On primary", "Background"}, white);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the outline's 0.75 width, which keeps the stroke inside the widget.
    const QRectF outerRect = QRectF(rect()).adjusted(0.375, 0.375, -0.375, -0.375);
    QPainterPath outerPath;
    outerPath.addRoundedRect(outerRect, kOuterRadius, kOuterRadius);
    painter.fillPath(outerPath, outer);
    const QRectF innerRect =
        QRectF(rect()).adjusted(kOuterPadding, kOuterPadding, -kOuterPadding, -kOuterPadding);
    QPainterPath innerPath;
    innerPath.addRoundedRect(innerRect, kInnerRadius, kInnerRadius);
    painter.fillPath(innerPath, inner);

    // Uses the width the widget really has, so the boxes match what heightForWidth() reported for
    // it.
    const Layout layout = layoutFor(width());
    painter.save();
    // Rounding keeps the shift to whole pixels: a frame 110 high around a layout of 99 moves the
    // content by 6, not 5.5.
    painter.translate(0, std::round((height() - layout.height) / 2)); // should the frame be taller
    auto text = [&](const QFont& font, const QColor& color, const QString& string, const QRectF& box) {
        painter.setFont(font);
        painter.setPen(color);
        // Wraps as the measuring in layoutFor() does; without the wrap flag a long text would run
        // past its box.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, string);
    };

    // The pill, at the trailing edge, centred vertically.
    QPainterPath pillPath;
    pillPath.addRoundedRect(layout.pill, layout.pill.height() / 2, layout.pill.height() / 2);
    painter.fillPath(pillPath, pillFill);
    painter.setFont(pillFont());
    painter.setPen(pillText);
    painter.drawText(layout.pill, Qt::AlignCenter, kAction);

    // The texts, leading, in the remaining width.
    text(headlineFont(), textColor, kHeadline, layout.headline);
    QColor caption = textColor;
    // Multiplies the existing alpha, so the caption stays fainter than the text even when the text
    // colour is translucent.
    caption.setAlphaF(caption.alphaF() * 0.72f);
    text(captionFont(), caption, kCaption, layout.caption);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(layout.dot);
    text(activeFont(), textColor, kActive, layout.active);

    // The outline path is in widget coordinates, so the vertical shift has to be undone before it
    // is drawn.
    painter.restore();

    // The outline over everything.
    QColor outline = textColor;
    outline.setAlphaF(outline.alphaF() * 0.10f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 0.75));
    painter.drawPath(outerPath);
}

} // namespace huewick
