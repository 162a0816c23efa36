#pragma once

#include "color/oklch.h"

#include <string>

// Short English names for colours ("Violet", "Vivid Coral", "Near White").
namespace huewick::ColorNamer {

// The name of an OKLCH colour: a neutral name when chroma < 0.025, otherwise an optional prefix
// (Deep, Pale, Vivid, Soft) and one of twelve hue names. Total: every input gets a name.
std::string name(const OKLCH& color);

} // namespace huewick::ColorNamer
