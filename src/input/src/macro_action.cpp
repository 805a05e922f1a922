#include "quellix/input/macro_action.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

namespace quellix::input {

std::uint16_t delayUnitsOf(std::uint64_t milliseconds) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(milliseconds, kMaxDelayMs) / 10);
}

namespace {

// The integer the decimal conversion of the files takes: blanks, an
// optional sign, digits up to the first other character.  nullopt when
// there are no digits at all.
std::optional<long long> decimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) {
        return std::nullopt;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    }
    return negative ? -value : value;
}

} // namespace

Outcome<MacroAction> parseMacroAction(std::string_view text) {
    std::array<std::string_view, 5> fields{};
    std::string_view rest = text;
    const std::size_t labelAt = rest.rfind(',');
    if (labelAt == std::string_view::npos) {
        return Result::failure(Status::BadFile,
                               "an action needs six fields: '" + std::string(text) + "'");
    }
    MacroAction action;
    action.label = std::string(rest.substr(labelAt + 1));
    rest = rest.substr(0, labelAt);
    for (int f = 4; f >= 0; --f) {
        const std::size_t comma = rest.rfind(',');
        if (f > 0 && comma == std::string_view::npos) {
            return Result::failure(Status::BadFile,
                                   "an action needs six fields: '" + std::string(text) + "'");
        }
        fields[static_cast<std::size_t>(f)] = f > 0 ? rest.substr(comma + 1) : rest;
        if (f > 0) {
            rest = rest.substr(0, comma);
        }
    }
    std::array<long long, 5> numbers{};
    for (std::size_t f = 0; f < fields.size(); ++f) {
        const auto number = decimal(fields[f]);
        if (!number) {
            return Result::failure(Status::BadFile, "field " + std::to_string(f + 1) +
                                                        " is not a number: '" + std::string(text) +
                                                        "'");
        }
        numbers[f] = *number;
    }
    action.delayLow = static_cast<std::uint8_t>(numbers[0] & 0xFF);
    action.delayHigh = static_cast<std::uint8_t>(numbers[1] & 0xFF);
    action.code = static_cast<std::uint8_t>(numbers[2] & 0xFF);
    action.value = static_cast<std::uint8_t>(numbers[3] & 0xFF);
    action.pressed = static_cast<std::uint16_t>(numbers[4] & 0xFFFF);
    return action;
}

std::string formatMacroAction(const MacroAction& action) {
    char head[40];
    std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,", action.delayLow, action.delayHigh,
                  action.code, action.value, action.pressed);
    return head + action.label;
}

namespace {

constexpr std::array<MouseActionEntry, kMouseActionCount> kMouseActions = {{
    {0x81, 0x01, "mouse_key_left"},
    {0x01, 0x01, "mouse_key_left"},
    {0x81, 0x02, "mouse_key_right"},
    {0x01, 0x02, "mouse_key_right"},
    {0x81, 0x04, "mouse_key_middle"},
    {0x01, 0x04, "mouse_key_middle"},
    {0x81, 0x10, "mouse_key_forward"},
    {0x01, 0x10, "mouse_key_forward"},
    {0x81, 0x08, "mouse_key_back"},
    {0x01, 0x08, "mouse_key_back"},
    {0x84, 0, "mouse_move_to_left_text"},
    {0x04, 0, "mouse_move_to_right_text"},
    {0x85, 0, "mouse_move_to_up_text"},
    {0x05, 0, "mouse_move_to_down_text"},
}};

} // namespace

std::span<const MouseActionEntry, kMouseActionCount> mouseActionTable() {
    return kMouseActions;
}

} // namespace quellix::input
