/*
 * Builds one titled grid of colour swatches and keeps it in step with the model. A new section
 * comes in through setSection(), which reuses the cells when the number of colours is unchanged
 * and otherwise rebuilds the grid. Each cell holds its own named colour, while the model says
 * which colour to show for it and which id was copied last; two model signals refresh those
 * without replacing the named colours.
 */
#include "ui/studio/palettesectionview.h"

#include "model/huewickmodel.h"
#include "platform/draggablecolorview.h"
#include "ui/widgets/accessiblegroup.h"
#include "ui/widgets/copymenu.h"
#include "ui/widgets/swatchcell.h"
#include "ui/widgets/textlabel.h"
#include "ui/widgets/uistyle.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace huewick {

// The lower bound of 1 keeps an empty section from giving 0, by which rebuildGrid() would divide.
// Three colours get 3 columns; six get 4 and wrap onto a second row.
int PaletteSectionView::columnCount(std::size_t count, bool compact) {
    if (compact)
        return 5;
    return int(std::clamp<std::size_t>(count, 1, 4));
}

PaletteSectionView::PaletteSectionView(const PaletteSection& section, HuewickModel* model, bool compact,
                                       QWidget* parent)
    : QWidget(parent), m_section(section), m_model(model), m_compact(compact) {
    setObjectName(QStringLiteral("section:") + QString::fromStdString(section.id));
    ui::makeAccessibleGroup(this, QString::fromStdString(section.title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ui::kPanelInset, 16, ui::kPanelInset, 16);
    layout->setSpacing(12);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new ui::TextLabel(QString::fromStdString(section.title), this);
    m_title->setObjectName(QStringLiteral("sectionTitle"));
    m_title->setFont(ui::font(14, QFont::DemiBold));
    m_subtitle = new ui::TextLabel(QString::fromStdString(section.subtitle), this);
    m_subtitle->setObjectName(QStringLiteral("sectionSubtitle"));
    m_subtitle->setFont(ui::font(11));
    m_subtitle->setLevel(ui::Level::secondary);
    for (auto* label : {m_title, m_subtitle}) {
        // The width hint is ignored, so a long title or subtitle cannot widen the section; the
        // height stays at the hint.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        heading->addWidget(label);
    }
    layout->addLayout(heading);

    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(9);
    m_grid->setVerticalSpacing(12);
    layout->addLayout(m_grid);
    rebuildGrid();

    connect(model, &HuewickModel::lastCopiedIDChanged, this, &PaletteSectionView::updateMarks);
    connect(model, &HuewickModel::colorVisionChanged, this, &PaletteSectionView::updateShownColors);
}

void PaletteSectionView::setSection(const PaletteSection& section) {
    if (section == m_section)
        return;
    // Compared before m_section is overwritten, since afterwards the two counts would be equal.
    const bool sameShape = section.colors.size() == m_section.colors.size();
    m_section = section;
    m_title->setText(QString::fromStdString(section.title));
    m_subtitle->setText(QString::fromStdString(section.subtitle));
    ui::makeAccessibleGroup(this, QString::fromStdString(section.title));
    for (SwatchCell* cell : m_cells)
        cell->swatch()->setDescription(ui::swatchDescriptionIn(QString::fromStdString(section.title)));
    if (!sameShape) {
        rebuildGrid();
        return;
    }
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setNamedColor(section.colors[i]);
    // Shown colours and copied marks both derive from the named colours just replaced, so they are
    // worked out again after the loop.
    updateShownColors();
    updateMarks();
}

void PaletteSectionView::rebuildGrid() {
    // Deleting a cell also takes it out of the grid layout, so the new cells start from free
    // places.
    for (SwatchCell* cell : m_cells)
        delete cell;
    m_cells.clear();
    const int columns = columnCount(m_section.colors.size(), m_compact);
    // Five is the most columnCount() returns. Columns the new grid does not use go back to stretch
    // 0, or they would still claim width: from 4 colours to 2, columns 2 and 3 are reset.
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    const auto& copied = m_model->lastCopiedID();
    for (std::size_t i = 0; i < m_section.colors.size(); ++i) {
        const NamedColor& color = m_section.colors[i];
        auto* cell = new SwatchCell(color, m_compact, copied && *copied == color.id, nullptr, this);
        // The cell's colour is read at click time, so the binding survives palette updates.
        cell->setOnClick([model = m_model, cell] { model->copy(cell->namedColor()); });
        ui::setCopyMenu(cell->swatch(), m_model, [cell] { return cell->namedColor(); });
        // Six sections hold a "Base": the section tells them apart.
        cell->swatch()->setDescription(ui::swatchDescriptionIn(QString::fromStdString(m_section.title)));
        // Filled row by row: with 4 columns, index 5 lands in row 1, column 1.
        m_grid->addWidget(cell, int(i) / columns, int(i) % columns);
        m_cells.push_back(cell);
    }
    updateShownColors();
}

void PaletteSectionView::updateShownColors() {
    for (SwatchCell* cell : m_cells)
        cell->setShownColor(m_model->shownColor(cell->namedColor().color));
}

void PaletteSectionView::updateMarks() {
    const auto& copied = m_model->lastCopiedID();
    // With no copied id, every cell is unmarked.
    for (SwatchCell* cell : m_cells)
        cell->setCopied(copied && *copied == cell->namedColor().id, m_model->isAnimatingChange());
}

} // namespace huewick
