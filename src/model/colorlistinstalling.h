#pragma once

#include "palette/namedcolor.h"
#include "palette/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace huewick {

// The outcome of installing a colour list: the written file's path, or the error's message.
using InstallOutcome = Result<QString, QString>;

// Installs colours as the named colour list (the `Huewick` list of other programs' pickers).
class ColorListInstalling {
  public:
    virtual ~ColorListInstalling() = default;
    virtual InstallOutcome install(const QString& name, const std::vector<NamedColor>& colors) = 0;
};

} // namespace huewick
