#pragma once

#include <functional>

class QAbstractScrollArea;
class QWidget;

namespace huewick::ui {

// A workspace scroll area: no frame, scroll bars hidden (wheel and touchpad still scroll), the
// window background showing through, content as wide as the view. A QScrollArea also follows
// the keyboard focus (revealKeyboardFocus, with ensureWidgetVisible).
void setUpScrollArea(QAbstractScrollArea* area);

// Whenever the keyboard (Tab, Shift+Tab, arrows, a shortcut) moves the focus onto a control
// inside `area`, from inside or from anywhere else in the panel, `reveal` scrolls it into view
// with kFocusMargin around it. A click scrolls nothing: what is under the pointer stays there.
void revealKeyboardFocus(QAbstractScrollArea* area, std::function<void(QWidget* focused)> reveal);

// The room kept between a focused control and the edge of the view: its focus ring, and a little.
inline constexpr int kFocusMargin = 16;

} // namespace huewick::ui
