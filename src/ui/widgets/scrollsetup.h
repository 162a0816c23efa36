#pragma once

class QAbstractScrollArea;

namespace huewick::ui {

// A workspace scroll area: no frame, scroll bars hidden (wheel and touchpad still scroll), the
// window background showing through, content as wide as the view.
void setUpScrollArea(QAbstractScrollArea* area);

} // namespace huewick::ui
