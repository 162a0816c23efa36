#pragma once

#include "color/rgbacolor.h"

namespace huewick {

// The APCA lightness contrast Lc of text on a background, APCA-W3 0.0.98G-4g (Andrew Somers, the
// apca-w3 reference implementation of the Accessible Perceptual Contrast Algorithm). Signed: dark
// text on a lighter background is positive (up to about 106), light text on a darker background
// negative (down to about -108); so swapping the two flips the sign, and the magnitude changes
// too. Alpha is ignored, as in the WCAG ratio. A contrast too low to matter gives 0, as does a
// colour whose luminance is outside 0...1.1 or not a number (the reference's input check).
double apcaContrast(const RGBAColor& text, const RGBAColor& background);

// APCA's screen luminance Y of a colour: each channel raised to 2.4 (a plain power, not the sRGB
// curve), weighted 0.2126729, 0.7151522, 0.0721750.
double apcaLuminance(const RGBAColor& color);

} // namespace huewick
