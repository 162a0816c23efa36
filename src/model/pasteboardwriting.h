#pragma once

#include "palette/namedcolor.h"

namespace huewick {

// Puts one colour on the clipboard, as a colour and as its hex text, replacing what was there.
// Never fails.
class PasteboardWriting {
public:
    virtual ~PasteboardWriting() = default;
    virtual void write(const NamedColor& color) = 0;
};

} // namespace huewick
