/*
 * Shows one theme as a title, a preview, a grid of swatches and a row of contrast labels. The
 * constructor builds the fixed frame, then rebuild() fills it from m_palette; setThemePalette()
 * runs the same rebuild() when a different palette arrives. Clicks and the copy menu send colours
 * to the model under a theme-specific key, and updateMarks() compares that key with the model's
 * last copied ID to decide which cell carries the mark.
 */
#include "ui/themesection.h"

#include "ui/copymenu.h"
#include "model/huewickmodel.h"
#include "ui/swatchcell.h"
#include "ui/textlabel.h"
#include "ui/themepreview.h"
#include "ui/uistyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace huewick {

std::string ThemeSection::swatchKey(const ThemePalette& palette, const NamedColor& role) {
    return std::string(rawValue(palette.appearance)) + "." + role.id;
}

ThemeSection::ThemeSection(const ThemePalette& palette, HuewickModel* model, int columns, QWidget* parent)
    : QWidget(parent), m_palette(palette), m_model(model), m_columns(columns) {
    setObjectName(palette.appearance == Appearance::light ? QStringLiteral("lightTheme") : QStringLiteral("darkTheme"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new ui::TextLabel(QString(), this);
    m_title->setObjectName(QStringLiteral("themeTitle"));
    m_title->setFont(ui::font(14, QFont::DemiBold));
    auto* subtitle = new ui::TextLabel(QStringLiteral("Semantic roles with accessible foreground pairs"), this);
    subtitle->setFont(ui::font(11));
    subtitle->setLevel(ui::Level::secondary);
    // The Ignored horizontal policy stops the text width from setting a minimum width for the
    // section; the labels take whatever the layout gives them.
    for (auto* label : {m_title, subtitle}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        heading->addWidget(label);
    }
    layout->addLayout(heading);

    m_preview = new ThemePreview(palette, this);
    layout->addWidget(m_preview);

    m_grid = new QWidget(this);
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(9);
    grid->setVerticalSpacing(12);
    // Equal stretch keeps the columns sharing spare width evenly, even when the last row is not
    // full.
    for (int c = 0; c < m_columns; ++c)
        grid->setColumnStretch(c, 1);
    layout->addWidget(m_grid);

    m_contrastRow = new QWidget(this);
    m_contrastRow->setObjectName(QStringLiteral("contrastRow"));
    auto* row = new QHBoxLayout(m_contrastRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    layout->addWidget(m_contrastRow);

    // Must come after the widgets and layouts above, because rebuild() writes to the title,
    // preview, grid and contrast row without checking them.
    rebuild();
    connect(model, &HuewickModel::lastCopiedIDChanged, this, &ThemeSection::updateMarks);
}

void ThemeSection::setThemePalette(const ThemePalette& palette) {
    // An equal palette returns early, which avoids deleting and recreating the contrast labels for
    // nothing.
    if (palette == m_palette)
        return;
    m_palette = palette;
    rebuild();
}

void ThemeSection::rebuild() {
    m_title->setText(m_palette.appearance == Appearance::light ? QStringLiteral("Light system")
                                                               : QStringLiteral("Dark system"));
    m_preview->setThemePalette(m_palette);

    auto* grid = static_cast<QGridLayout*>(m_grid->layout());
    const auto& copied = m_model->lastCopiedID();
    // Cells are recreated only when the number of colours changes. Otherwise the existing ones are
    // updated in place below and keep their click and menu callbacks.
    if (m_cells.size() != m_palette.colors.size()) {
        for (SwatchCell* cell : m_cells)
            delete cell;
        m_cells.clear();
        for (std::size_t i = 0; i < m_palette.colors.size(); ++i) {
            auto* cell = new SwatchCell(m_palette.colors[i], true, false, nullptr, m_grid);
            // Re-keyed at click time: the copy carries the theme swatch key, not the bare role id.
            auto keyed = [this, cell] {
                NamedColor color = cell->namedColor();
                color.id = swatchKey(m_palette, color);
                return color;
            };
            cell->setOnClick([this, keyed] { m_model->copy(keyed()); });
            ui::setCopyMenu(cell->swatch(), m_model, keyed);
            // Fills row by row: with five columns, index 7 lands in row 1, column 2.
            grid->addWidget(cell, int(i) / m_columns, int(i) % m_columns);
            m_cells.push_back(cell);
        }
    }
    // Cells and colours have equal counts by now, so one index serves both. The mark is set with
    // false here, whereas updateMarks() passes on the model's animation state.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->setNamedColor(m_palette.colors[i]);
        m_cells[i]->setCopied(copied && *copied == swatchKey(m_palette, m_palette.colors[i]), false);
    }

    auto* row = static_cast<QHBoxLayout*>(m_contrastRow->layout());
    // takeAt() only detaches an item, so the widget and the item are deleted separately. The
    // trailing stretch has no widget, and deleting its null pointer does nothing.
    while (QLayoutItem* item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const NamedColor& role : m_palette.colors) {
        if (!role.detail || role.detail->find("contrast") == std::string::npos)
            continue;
        auto* label = new ui::TextLabel(QString::fromStdString(*role.detail), m_contrastRow);
        label->setObjectName(QStringLiteral("contrast:") + QString::fromStdString(role.id));
        label->setSymbol(QStringLiteral("checkmark.seal.fill"));
        label->setFont(ui::font(10, QFont::Medium));
        label->setLevel(ui::Level::secondary);
        row->addWidget(label);
    }
    // The clearing loop removed the previous stretch too, so it is added again to keep the labels
    // packed at the leading edge.
    row->addStretch(1);
}

void ThemeSection::updateMarks() {
    const auto& copied = m_model->lastCopiedID();
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setCopied(copied && *copied == swatchKey(m_palette, m_palette.colors[i]),
                              m_model->isAnimatingChange());
}

} // namespace huewick
