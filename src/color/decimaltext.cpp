#include "color/decimaltext.h"

#include <charconv>

namespace huewick {

std::string fixedDecimal(double value, int decimals) {
    // The largest double has 309 digits before the point.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                            decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals));
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace huewick
