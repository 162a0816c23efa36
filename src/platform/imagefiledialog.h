#pragma once

#include "model/imagefilechoosing.h"

namespace huewick {

// The desktop's file dialogs for an image's colours (QFileDialog: the portal's FileChooser where
// the desktop has one): an open dialog with a filter of the image types the installed plugins
// read, starting in Pictures (else the home folder), and a save dialog offering a GIMP palette or
// CSS, starting in Documents.
class ImageFileDialog : public ImageFileChoosing {
  public:
    std::optional<QString> chooseImage() override;
    std::optional<Export> chooseExport(const QString& baseName) override;
};

} // namespace huewick
