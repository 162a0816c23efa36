#pragma once

#include "palette/namedcolor.h"

#include <QWidget>

namespace huewick {

class HuewickModel;
class SwatchCell;

namespace ui {
class PanelButton;
class TextLabel;
} // namespace ui

// One colour of an image: its swatch cell (which copies, drags and offers the copy menu like every
// swatch), the share of the image it covers ("38 %") and a "Use" button that makes it the source.
class ImageColorCell : public QWidget {
    Q_OBJECT

  public:
    ImageColorCell(const NamedColor& color, HuewickModel* model, QWidget* parent = nullptr);

    SwatchCell* swatchCell() const { return m_cell; }
    ui::PanelButton* useButton() const { return m_use; }
    const NamedColor& namedColor() const { return m_color; }

  private:
    NamedColor m_color;
    SwatchCell* m_cell;
    ui::TextLabel* m_share;
    ui::PanelButton* m_use;
};

} // namespace huewick
