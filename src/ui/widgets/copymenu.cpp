/*
 * Connects a swatch's context menu and drag text to the model through callbacks that the swatch
 * keeps and runs later.
 */
#include "ui/widgets/copymenu.h"

#include "model/huewickmodel.h"
#include "platform/draggablecolorview.h"

#include <QPointer>

namespace huewick::ui {

void setCopyMenu(DraggableColorView* swatch, HuewickModel* model,
                 const std::function<NamedColor()>& current) {
    using Format = HuewickModel::CopyFormat;
    // The callbacks do not keep the model alive. Once it is destroyed this pointer reads as null:
    // menu entries then do nothing, and a drag falls back to the colour's hex text.
    const QPointer<HuewickModel> target(model);
    auto entry = [target, current](const char* title, Format format) {
        return DraggableColorView::MenuAction{QString::fromLatin1(title), [target, current, format] {
                                                  if (target)
                                                      target->copyAs(current(), format);
                                              }};
    };
    swatch->setMenuActions({entry("Copy Hex", Format::hex), entry("Copy RGB", Format::rgb),
                            entry("Copy HSL", Format::hsl), entry("Copy OKLCH", Format::oklch)});
    // A drag carries the text a click copies.
    swatch->setDragText(
        [target](const RGBAColor& color) { return target ? target->clickText(color) : color.hex(); });
}

} // namespace huewick::ui
