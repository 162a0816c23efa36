#pragma once

#include <QString>

namespace huewick {

// Brings the desktop's colour panel to the front, with the colours of the named colour list, as
// installed, as its custom colours. One panel at a time; it does not wait for the panel to close.
class SystemColorsOpening {
  public:
    virtual ~SystemColorsOpening() = default;
    virtual void open(const QString& listName) = 0;
};

} // namespace huewick
