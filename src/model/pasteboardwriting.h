#pragma once

#include "palette/namedcolor.h"

#include <string>

namespace huewick {

// Puts one colour on the clipboard, as a colour and as text (its hex text for a plain copy, or
// one of its CSS forms), replacing what was there. Never fails.
class PasteboardWriting {
  public:
    virtual ~PasteboardWriting() = default;
    virtual void write(const NamedColor& color, const std::string& text) = 0;
};

} // namespace huewick
