#pragma once

#include "persistence/paletteformats.h"

#include <QString>

#include <optional>

namespace huewick {

// Asks the user where to export a palette: the file and, from the type filter they chose, its
// format. Proposes "<baseName><extension>" for each format; nothing when they cancel. Waits for
// the answer.
class ExportFileChoosing {
  public:
    struct Choice {
        QString path;
        PaletteFormat format;
    };
    virtual ~ExportFileChoosing() = default;
    virtual std::optional<Choice> choose(const QString& baseName) = 0;
};

} // namespace huewick
