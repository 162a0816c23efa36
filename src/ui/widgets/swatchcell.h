#pragma once

#include "palette/namedcolor.h"

#include <QWidget>

#include <functional>

namespace huewick {

class DraggableColorView;

namespace ui {
class CopyMark;
class TextLabel;
} // namespace ui

// One swatch with its name and hex text; the check mark shows over it while it is the colour
// copied last. Compact cells (theme roles, the tonal scale) are lower and use a smaller name.
class SwatchCell : public QWidget {
    Q_OBJECT

  public:
    SwatchCell(const NamedColor& namedColor, bool compact, bool isCopied, std::function<void()> onClick,
               QWidget* parent = nullptr);

    void setNamedColor(const NamedColor& namedColor);
    // The colour the swatch paints (the model's shownColor of the cell's colour); the name, hex
    // text, copy and drag keep the true one. The check mark is drawn to read on the painted colour.
    void setShownColor(const RGBAColor& shown);
    void setOnClick(std::function<void()> onClick);
    // Moves the check mark onto or off this cell; `animated` plays its scale-and-fade (the
    // sections ask for it only inside an animated update of the model).
    void setCopied(bool copied, bool animated);

    const NamedColor& namedColor() const { return m_namedColor; }
    bool isCopied() const { return m_isCopied; }
    DraggableColorView* swatch() const { return m_swatch; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeMark();

    NamedColor m_namedColor;
    bool m_compact;
    bool m_isCopied = false;
    std::function<void()> m_onClick;
    DraggableColorView* m_swatch;
    ui::CopyMark* m_mark;
    ui::TextLabel* m_name;
    ui::TextLabel* m_hex;
};

} // namespace huewick
