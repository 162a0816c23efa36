#pragma once

#include "model/systemcolorsopening.h"

namespace huewick {

// The desktop's colour dialog (QColorDialog, not modal) as the system colour panel: one for the
// process, created the first time it is asked for and kept. Each opening fills its custom colours
// with the first colours of the installed list (as many as the dialog holds, 16), the remaining
// ones white, and brings it to the front.
class SystemColorsDialog : public SystemColorsOpening {
  public:
    void open(const QString& listName) override;
};

} // namespace huewick
