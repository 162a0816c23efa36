#pragma once

#include <QWidget>

#include <vector>

class QGridLayout;

namespace huewick {

class HuewickModel;
class ImageColorCell;

namespace ui {
class PanelButton;
class TextLabel;
} // namespace ui

// The colours of the last image given, at the top of the Studio workspace: "From <file name>",
// how many colours, an export button and an × that removes them (the source stays), then a grid
// of four columns of ImageColorCell, largest share first, and a divider below. Hidden while there
// is no image.
class ImagePaletteView : public QWidget {
    Q_OBJECT

  public:
    explicit ImagePaletteView(HuewickModel* model, QWidget* parent = nullptr);

    const std::vector<ImageColorCell*>& cells() const { return m_cells; }
    ui::PanelButton* removeButton() const { return m_remove; }
    ui::PanelButton* exportButton() const { return m_export; }

  private:
    void rebuild();
    void updateMarks();
    void updateShownColors();

    HuewickModel* m_model;
    ui::TextLabel* m_title;
    ui::TextLabel* m_subtitle;
    ui::PanelButton* m_export;
    ui::PanelButton* m_remove;
    QGridLayout* m_grid;
    std::vector<ImageColorCell*> m_cells;
};

} // namespace huewick
