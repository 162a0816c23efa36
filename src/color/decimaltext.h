#pragma once

#include <string>

namespace huewick {

// `value` with exactly `decimals` digits after the point, rounded to the nearest as printf's
// "%.*f" rounds it, and the same in every locale ("17.4", never the "17,4" of a German C
// locale): for the numbers written into data, files and machine outputs.
std::string fixedDecimal(double value, int decimals);

} // namespace huewick
