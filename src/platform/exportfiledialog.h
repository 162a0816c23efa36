#pragma once

#include "model/exportfilechoosing.h"

namespace huewick {

// The desktop's save dialog (QFileDialog: the portal's FileChooser where the desktop has one),
// starting in Documents (else the home folder), with one type filter per export format. Choosing a
// filter proposes the name with that format's extension.
class ExportFileDialog : public ExportFileChoosing {
  public:
    std::optional<Choice> choose(const QString& baseName) override;
};

} // namespace huewick
