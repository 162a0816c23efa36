#pragma once

#include <optional>
#include <string_view>

namespace huewick {

// Which interface theme: raw values "light" and "dark".
enum class Appearance { light, dark };

// The raw value of an appearance.
std::string_view rawValue(Appearance appearance);

// The appearance whose raw value is exactly `raw`, or nullopt.
std::optional<Appearance> appearanceFromRawValue(std::string_view raw);

} // namespace huewick
