/*
 * Turns a swatch description into a new view, or applies it to an existing one.
 */
#include "platform/nativecolorswatch.h"

#include "platform/draggablecolorview.h"

namespace huewick {

DraggableColorView* NativeColorSwatch::makeView(QWidget* parent) const {
    return new DraggableColorView(color, label, cornerRadius, onClick, parent);
}

// Sets neither the menu actions nor the painted colour, which the description does not hold.
void NativeColorSwatch::updateView(DraggableColorView* view) const {
    view->setColor(color);
    view->setLabel(label);
    view->setCornerRadius(cornerRadius);
    view->setOnClick(onClick);
    view->update();
    view->updateGeometry();
}

} // namespace huewick
