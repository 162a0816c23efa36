#pragma once

class QWidget;

namespace huewick::ui {

// Marks a widget as decoration (the brand mark, the empty state's symbol): to screen readers it
// has no role and no name and is not shown, so what it stands beside is not read twice. Call it
// before the widget is first asked for its accessible interface (interfaces are made lazily).
void makeDecorative(QWidget* widget);

} // namespace huewick::ui
