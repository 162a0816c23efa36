/*
 * Stacks a colour swatch, its name and its hex text, with a check mark floating over the swatch.
 * The cell keeps the true colour and the click handler, and passes them to the swatch view again
 * when the colour changes. The painted colour may differ from the true one, and the mark takes its
 * colour from the painted one. The layout does not manage the mark, so the cell positions it by
 * hand.
 */
#include "ui/widgets/swatchcell.h"

#include "platform/draggablecolorview.h"
#include "platform/nativecolorswatch.h"
#include "ui/widgets/copymark.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QVBoxLayout>

namespace huewick {

namespace {
constexpr int kSwatchHeight = 50;
constexpr int kCompactSwatchHeight = 38;
constexpr double kCornerRadius = 10;
constexpr double kCompactCornerRadius = 8;
constexpr double kMarkPoints = 11;
} // namespace

SwatchCell::SwatchCell(const NamedColor& namedColor, bool compact, bool isCopied,
                       std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), m_namedColor(namedColor), m_compact(compact) {
    setObjectName(QStringLiteral("swatchCell"));
    // The grid gives every column the same width; the cell's own width does not count.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(10);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    const NativeColorSwatch description{namedColor.color, QString::fromStdString(namedColor.name),
                                        compact ? kCompactCornerRadius : kCornerRadius, onClick};
    // Moved only after the description has been built from it, which would otherwise receive a
    // moved-from function.
    m_onClick = std::move(onClick);
    m_swatch = description.makeView(this);
    m_swatch->setObjectName(QStringLiteral("swatch"));
    m_swatch->setFixedHeight(compact ? kCompactSwatchHeight : kSwatchHeight);
    m_swatch->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_swatch);

    m_name = new ui::TextLabel(QString::fromStdString(namedColor.name), this);
    m_name->setObjectName(QStringLiteral("swatchName"));
    m_name->setFont(ui::font(compact ? 10 : 11, QFont::Medium));
    // Ignored width lets a long name be cut to the column instead of widening it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_name);

    m_hex = new ui::TextLabel(QString::fromStdString(namedColor.color.hex()), this);
    m_hex->setObjectName(QStringLiteral("swatchHex"));
    m_hex->setFont(ui::font(9, QFont::Normal, true));
    m_hex->setLevel(ui::Level::tertiary);
    m_hex->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_hex);

    // A child of the swatch, so it is drawn on top of it and placed in the swatch's own
    // coordinates.
    m_mark = new ui::CopyMark(kMarkPoints, m_swatch);
    m_mark->setColor(ui::readableOn(namedColor.color));
    setCopied(isCopied, false);
}

void SwatchCell::setNamedColor(const NamedColor& namedColor) {
    if (m_namedColor == namedColor)
        return;
    m_namedColor = namedColor;
    // The existing view is updated rather than replaced, so pointers handed out by swatch() stay
    // valid.
    NativeColorSwatch{namedColor.color, QString::fromStdString(namedColor.name),
                      m_compact ? kCompactCornerRadius : kCornerRadius, m_onClick}
        .updateView(m_swatch);
    m_name->setText(QString::fromStdString(namedColor.name));
    m_hex->setText(QString::fromStdString(namedColor.color.hex()));
    m_mark->setColor(ui::readableOn(m_swatch->paintedColor()));
}

void SwatchCell::setShownColor(const RGBAColor& shown) {
    m_swatch->setPaintedColor(shown == m_namedColor.color ? std::nullopt : std::optional<RGBAColor>(shown));
    m_mark->setColor(ui::readableOn(shown));
}

void SwatchCell::setOnClick(std::function<void()> onClick) {
    // Kept as well as passed on, because setNamedColor hands m_onClick to the view again and would
    // otherwise bring back the old handler.
    m_onClick = std::move(onClick);
    m_swatch->setOnClick(m_onClick);
}

void SwatchCell::setCopied(bool copied, bool animated) {
    // Both must agree before the call is skipped: if the flag is already right but the mark is
    // not, the mark is still corrected.
    if (m_isCopied == copied && m_mark->isShown() == copied)
        return;
    m_isCopied = copied;
    // A hidden mark is not moved by resizeEvent, so its position may be out of date; it is placed
    // before it is shown.
    if (copied)
        placeMark();
    m_mark->setShown(copied, animated);
}

void SwatchCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_mark->isHidden())
        placeMark();
}

void SwatchCell::placeMark() {
    // Centred over the swatch.
    const QSize side = m_mark->sizeHint();
    // A 100×50 swatch with a 20×20 mark puts it at (40, 15).
    m_mark->setGeometry(QRect(
        QPoint((m_swatch->width() - side.width()) / 2, (m_swatch->height() - side.height()) / 2), side));
}

} // namespace huewick
