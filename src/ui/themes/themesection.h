#pragma once

#include "palette/themepalette.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;

namespace huewick {

class HuewickModel;
class SwatchCell;
class ThemePreview;

namespace ui {
class TextLabel;
}

// One interface theme: heading, mock interface, the role swatches (five columns, compact cells)
// the contrast figures of the roles that carry them (WCAG ratio and APCA Lc), and one line per
// colour vision under which two of its fills look alike. Copying a role copies it under its theme
// swatch key ("light.primary"), so each theme has its own copy mark.
class ThemeSection : public QWidget {
    Q_OBJECT

  public:
    ThemeSection(const ThemePalette& palette, HuewickModel* model, int columns = 5,
                 QWidget* parent = nullptr);

    void setThemePalette(const ThemePalette& palette);
    const std::vector<SwatchCell*>& cells() const { return m_cells; }

    // "light.<id>" or "dark.<id>".
    static std::string swatchKey(const ThemePalette& palette, const NamedColor& role);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rebuild();
    void fitWarnings();
    void updateMarks();
    void updateShownColors();

    ThemePalette m_palette;
    HuewickModel* m_model;
    int m_columns;
    ui::TextLabel* m_title;
    ThemePreview* m_preview;
    QWidget* m_grid;
    QWidget* m_contrastRow;
    QWidget* m_warnings;
    std::vector<SwatchCell*> m_cells;
};

} // namespace huewick
