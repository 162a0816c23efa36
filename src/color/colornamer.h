#pragma once

#include "color/oklch.h"

#include <string>

namespace huewick {

// Short English names for colours ("Violet", "Vivid Coral", "Near White").
namespace ColorNamer {

// The name of an OKLCH colour: a neutral name when chroma < 0.025, otherwise an optional prefix
// (Deep, Pale, Vivid, Soft) and one of twelve hue names. Total: every input gets a name.
std::string name(const OKLCH& color);

} // namespace ColorNamer
} // namespace huewick
