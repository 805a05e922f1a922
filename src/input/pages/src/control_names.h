#pragma once
// Reading the numbers the pages' control names end with ("ms_key_3",
// "ms_bullet_op_29").

#include <charconv>
#include <optional>
#include <string_view>

namespace quellix::input::pages {

// The number after `prefix` when the rest of `name` is only digits.
inline std::optional<int> numberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() == prefix.size()) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '+') {
        return std::nullopt;
    }
    return value;
}

} // namespace quellix::input::pages
