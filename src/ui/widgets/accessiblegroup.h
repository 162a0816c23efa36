#pragma once

class QString;
class QWidget;

namespace huewick::ui {

// Makes a container a named group to screen readers ("Complementary, panel"), so moving into it
// says which part of the panel the next controls belong to. Call it before the widget is first
// asked for its accessible interface (interfaces are made lazily); the name can change later.
void makeAccessibleGroup(QWidget* widget, const QString& name);

// The description of a swatch inside a named group: the group, then what a click and a drag do.
QString swatchDescriptionIn(const QString& group);

} // namespace huewick::ui
