/*
 * Shows the colours found in an image as a grid of cells under a heading, and hides itself while
 * there are none. The heading, buttons and grid are made once; the cells are thrown away and made
 * again whenever the palette reports new colours. Copy marks and simulated colours have their own
 * model signals and are updated on the existing cells, so neither needs a rebuild. The buttons
 * call the palette directly, and the view learns of new colours through colorsChanged.
 */
#include "ui/image/imagepaletteview.h"

#include "model/huewickmodel.h"
#include "model/imagepalette.h"
#include "ui/image/imagecolorcell.h"
#include "ui/widgets/divider.h"
#include "ui/widgets/panelbutton.h"
#include "ui/widgets/swatchcell.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace huewick {

namespace {
constexpr int kColumns = 4;
}

ImagePaletteView::ImagePaletteView(HuewickModel* model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("imagePalette"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(ui::kPanelInset, 16, ui::kPanelInset, 16);
    body->setSpacing(12);
    outer->addLayout(body);
    outer->addWidget(new ui::Divider(ui::kPanelInset, ui::kPanelInset, this));

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(6);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new ui::TextLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("imagePaletteTitle"));
    m_title->setFont(ui::font(14, QFont::DemiBold));
    m_subtitle = new ui::TextLabel(QString(), this);
    m_subtitle->setObjectName(QStringLiteral("imagePaletteSubtitle"));
    m_subtitle->setFont(ui::font(11));
    m_subtitle->setLevel(ui::Level::secondary);
    for (auto* label : {m_title, m_subtitle}) {
        // A file name is outside text: never read as markup, cut to the width.
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        heading->addWidget(label);
    }
    headingRow->addLayout(heading, 1);
    m_export = new ui::PanelButton(ui::PanelButton::Kind::borderless, QString(), this);
    m_export->setObjectName(QStringLiteral("exportImageColors"));
    m_export->setSymbol(QStringLiteral("square.and.arrow.up"));
    m_export->setAccessibleName(QStringLiteral("Export Image Colors"));
    m_export->setToolTip(QStringLiteral("Export these colors as a GIMP palette or CSS"));
    m_remove = new ui::PanelButton(ui::PanelButton::Kind::borderless, QString(), this);
    m_remove->setObjectName(QStringLiteral("removeImageColors"));
    m_remove->setSymbol(QStringLiteral("xmark"));
    m_remove->setAccessibleName(QStringLiteral("Remove Image Colors"));
    m_remove->setToolTip(QStringLiteral("Remove these colors (the source color stays)"));
    headingRow->addWidget(m_export, 0, Qt::AlignTop);
    headingRow->addWidget(m_remove, 0, Qt::AlignTop);
    body->addLayout(headingRow);

    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(9);
    m_grid->setVerticalSpacing(12);
    // The stretch is set for empty columns too, so two colours take a quarter of the width each
    // and do not spread to half.
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    body->addLayout(m_grid);

    ImagePalette* palette = model->imagePalette();
    connect(m_export, &QPushButton::clicked, palette, &ImagePalette::exportColors);
    connect(m_remove, &QPushButton::clicked, palette, &ImagePalette::clear);
    connect(palette, &ImagePalette::colorsChanged, this, &ImagePaletteView::rebuild);
    connect(model, &HuewickModel::lastCopiedIDChanged, this, &ImagePaletteView::updateMarks);
    connect(model, &HuewickModel::colorVisionChanged, this, &ImagePaletteView::updateShownColors);
    // The palette may already hold colours, for which no signal will come, so the first state is
    // built here.
    rebuild();
}

void ImagePaletteView::rebuild() {
    // Deleting a widget also takes it out of its parent and the grid. The list is cleared before
    // the early return below, so that updateMarks and updateShownColors cannot meet a deleted
    // cell.
    for (ImageColorCell* cell : m_cells)
        delete cell;
    m_cells.clear();
    const ImagePalette* palette = m_model->imagePalette();
    // Visibility follows the palette in both directions. When it is empty, the old title and
    // subtitle stay set but are not seen.
    setVisible(!palette->isEmpty());
    if (palette->isEmpty())
        return;
    m_title->setText(palette->title());
    const std::size_t n = palette->colors().size();
    // One colour gets its own wording, since there is no order to speak of. Six give "6 colors,
    // largest share first"; the order is the palette's own, and nothing is sorted here.
    m_subtitle->setText(n == 1 ? QStringLiteral("1 color, the whole image")
                               : QStringLiteral("%1 colors, largest share first").arg(n));
    for (std::size_t i = 0; i < n; ++i) {
        auto* cell = new ImageColorCell(palette->colors()[i], m_model, this);
        // Cells fill the grid row by row: index 5 goes to row 5 / 4 = 1 and column 5 % 4 = 1, the
        // second cell of the second row.
        m_grid->addWidget(cell, int(i) / kColumns, int(i) % kColumns);
        m_cells.push_back(cell);
    }
    // New cells know nothing of the current simulation or the last copy, so both are applied once
    // m_cells is full.
    updateShownColors();
    updateMarks();
}

// Tells each cell whether it is the copied one, so the mark leaves the old cell as it comes to the
// new. With nothing copied, or a colour copied from elsewhere, each cell's mark is cleared.
void ImagePaletteView::updateMarks() {
    const auto& copied = m_model->lastCopiedID();
    for (ImageColorCell* cell : m_cells)
        cell->swatchCell()->setCopied(copied && *copied == cell->namedColor().id,
                                      m_model->isAnimatingChange());
}

// Starts from the cell's stored colour and not from the one on show, so changing from one
// simulation to another does not apply the second on top of the first.
void ImagePaletteView::updateShownColors() {
    for (ImageColorCell* cell : m_cells)
        cell->swatchCell()->setShownColor(m_model->shownColor(cell->namedColor().color));
}

} // namespace huewick
