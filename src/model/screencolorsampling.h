#pragma once

#include "color/rgbacolor.h"

#include <functional>
#include <optional>

namespace huewick {

// How a screen sampling ended.
enum class SampleOutcome {
    picked,      // `color` holds the picked colour
    cancelled,   // the user cancelled, or the colour had no sRGB form
    unavailable, // this desktop offers no way to sample the screen
};

struct SampleResult {
    SampleOutcome outcome = SampleOutcome::cancelled;
    std::optional<RGBAColor> color;
};

// Lets the user pick a colour anywhere on screen. `sample` returns at once; `done` is called
// exactly once, later, on the main thread (never from inside `sample`).
class ScreenColorSampling {
  public:
    virtual ~ScreenColorSampling() = default;
    virtual void sample(std::function<void(SampleResult)> done) = 0;
};

} // namespace huewick
