#pragma once

#include "persistence/imagecolorformats.h"

#include <QString>

#include <optional>

namespace huewick {

// Asks the user for the files of an image's colours: the image to read ("Colors from Image…")
// and where to export its colours. Each waits for the answer; nothing when the user cancels.
class ImageFileChoosing {
  public:
    struct Export {
        QString path;
        ImageColorFormats::Format format; // gpl or css
    };
    virtual ~ImageFileChoosing() = default;
    virtual std::optional<QString> chooseImage() = 0;
    // Proposes "<baseName>.gpl" (or .css with that filter).
    virtual std::optional<Export> chooseExport(const QString& baseName) = 0;
};

} // namespace huewick
