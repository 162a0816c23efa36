#pragma once

#include "color/rgbacolor.h"

#include <optional>
#include <span>
#include <string_view>

namespace huewick {

// A kind of colour vision to simulate. With a severity below 1 the three dichromacies become their
// anomalous trichromacies (protanomaly, deuteranomaly, tritanomaly); achromatopsia at a severity
// below 1 is a partial loss of colour.
enum class ColorVision { normal, protanopia, deuteranopia, tritanopia, achromatopsia };

// Every kind, normal vision first: the order of the panel's "View as" menu.
std::span<const ColorVision> allColorVisions();

// "Normal vision", "Protanopia", "Deuteranopia", "Tritanopia", "Achromatopsia".
std::string_view displayName(ColorVision vision);

// "normal", "protanopia", ...: the word the command line takes and status texts use.
std::string_view rawValue(ColorVision vision);

// The kind a word names, in any case: the raw values and the short forms "protan", "deutan",
// "tritan", "achromat"; anything else gives nullopt.
std::optional<ColorVision> colorVisionFromName(std::string_view name);

// How `color` looks with the given colour vision at the given severity (clamped to 0...1; NaN
// counts as 0). Severity 0 and normal vision give the colour back unchanged; alpha is kept.
//
// Protan, deutan and tritan use the model of G. M. Machado, M. M. Oliveira and L. A. F. Fernandes,
// "A Physiologically-based Model for Simulation of Color Vision Deficiency", IEEE Transactions on
// Visualization and Computer Graphics 15(6), 2009, pp. 1291-1298: the matrices the authors
// published for severities 0.0, 0.1, ..., 1.0, applied to linear-light sRGB; between two published
// severities the two neighbouring matrices are blended linearly. Achromatopsia is the grey of the
// same relative luminance (Rec. 709 weights), blended with the colour by the severity. The result
// is clamped to the sRGB gamut in linear light and encoded with the sRGB curve.
RGBAColor simulateColorVision(const RGBAColor& color, ColorVision vision, double severity = 1.0);

} // namespace huewick
