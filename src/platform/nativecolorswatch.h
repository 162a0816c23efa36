#pragma once

#include "color/rgbacolor.h"

#include <QString>

#include <functional>

class QWidget;

namespace huewick {

class DraggableColorView;

// The description of one swatch (colour, label, corner radius, click action) that creates or
// updates a DraggableColorView. The enclosing layout sizes the view.
struct NativeColorSwatch {
    RGBAColor color;
    QString label;
    double cornerRadius = 10;
    std::function<void()> onClick;

    // A new view from these four fields.
    DraggableColorView* makeView(QWidget* parent = nullptr) const;
    // Copies the fields into `view` (colour, label, corner radius, click action) and repaints it.
    void updateView(DraggableColorView* view) const;
};

} // namespace huewick
