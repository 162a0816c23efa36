#pragma once

#include "palette/namedcolor.h"

#include <functional>

namespace huewick {

class DraggableColorView;
class HuewickModel;

namespace ui {

// Gives a swatch its context menu: "Copy Hex", "Copy RGB", "Copy HSL", "Copy OKLCH". `current`
// gives the colour at the moment an entry is chosen, so the menu follows palette updates. A drag
// from the swatch carries the text a click copies (the model's clickText).
void setCopyMenu(DraggableColorView* swatch, HuewickModel* model, const std::function<NamedColor()>& current);

} // namespace ui
} // namespace huewick
