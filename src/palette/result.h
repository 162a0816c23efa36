#pragma once

#include <optional>
#include <string>
#include <utility>

namespace huewick {

// What a call that can fail hands back across a layer's boundary: the value, or the text of why
// there is none (empty on success). `Text` is the layer's string: std::string in the core and the
// JSON forms, QString above them.
template <typename T, typename Text = std::string> struct [[nodiscard]] Result {
    std::optional<T> value;
    Text error;

    static Result success(T v) { return {std::move(v), Text()}; }
    static Result failure(Text why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};

// A call that can fail and has nothing to hand back when it succeeds (a write): whether it did,
// or why not.
template <typename Text> struct [[nodiscard]] Result<void, Text> {
    bool succeeded = false;
    Text error;

    static Result success() { return {true, Text()}; }
    static Result failure(Text why) { return {false, std::move(why)}; }
    explicit operator bool() const { return succeeded; }
};

} // namespace huewick
