#pragma once

#include <functional>

namespace huewick {

// Tells whether a system tray host is there to show our icon, without letting Qt make its
// once-per-process decision.
class TrayHostProbing {
  public:
    virtual ~TrayHostProbing() = default;
    virtual bool hostPresent() = 0;
    // `changed` is called (on the main thread) when a host may have appeared, so a waiting caller
    // need not wait for its next look. Probes that cannot tell never call it.
    // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the probes that can tell keep it
    virtual void onChange(std::function<void()> /*changed*/) {}
};

} // namespace huewick
