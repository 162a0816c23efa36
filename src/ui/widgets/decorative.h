#pragma once

class QWidget;

namespace huewick::ui {

// Marks a widget as decoration (the brand mark, the empty state's symbol): screen readers do not
// find it among its parent's children (and, asked directly, it has no role, no name and is not
// shown), so what it stands beside is not read twice. Call it on a widget with its parent set
// (a plain container: the parent is then listed by a plain widget interface that leaves it out),
// before either is first asked for its accessible interface (interfaces are made lazily).
void makeDecorative(QWidget* widget);

} // namespace huewick::ui
