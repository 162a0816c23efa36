#pragma once

#include "palette/palettesection.h"

#include <QWidget>

#include <vector>

class QGridLayout;

namespace huewick {

class HuewickModel;
class SwatchCell;

namespace ui {
class TextLabel;
}

// One section of the Studio workspace: its title, subtitle and a grid of swatch cells (as many
// columns as colours, at most 4; compact sections use 5 columns and compact cells).
class PaletteSectionView : public QWidget {
    Q_OBJECT

  public:
    PaletteSectionView(const PaletteSection& section, HuewickModel* model, bool compact,
                       QWidget* parent = nullptr);

    // Shows `section`; cells are kept when the number of colours is the same.
    void setSection(const PaletteSection& section);
    const PaletteSection& section() const { return m_section; }
    const std::vector<SwatchCell*>& cells() const { return m_cells; }

    // The number of grid columns for a section of `count` colours.
    static int columnCount(std::size_t count, bool compact);

  private:
    void rebuildGrid();
    void updateMarks();
    void updateShownColors();

    PaletteSection m_section;
    HuewickModel* m_model;
    bool m_compact;
    ui::TextLabel* m_title;
    ui::TextLabel* m_subtitle;
    QGridLayout* m_grid;
    std::vector<SwatchCell*> m_cells;
};

} // namespace huewick
