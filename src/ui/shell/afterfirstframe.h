#pragma once

#include <functional>

class QWidget;

namespace huewick::ui {

// Runs `action` once, right after `window`'s first frame is on screen, so that work the first
// frame does not show never holds it back. Should the window never report a frame (a desktop
// that maps it but never exposes it), `action` runs `fallbackMilliseconds` after the window was
// shown anyway. Nothing runs once the window is gone.
void afterFirstFrame(QWidget* window, std::function<void()> action, int fallbackMilliseconds = 400);

} // namespace huewick::ui
