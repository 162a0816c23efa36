#pragma once

#include <optional>
#include <string>
#include <utility>

namespace huewick {

// What a call that can fail hands back across a layer's boundary: the value, or the text of why
// there is none (empty on success). `Text` is the layer's string: std::string in the core and the
// JSON forms, QString above them.
template <typename T, typename Text = std::string> struct Result {
    std::optional<T> value;
    Text error;

    static Result success(T v) { return {std::move(v), Text()}; }
    static Result failure(Text why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

} // namespace huewick
