#pragma once
// One timed action of a macro or pointer pattern, as the macro files keep it
// ("%d,%d,%d,%d,%d,%s": delay low, delay high, code, value, pressed flag,
// label key) and as the device receives it (the first four fields).

#include "quellix/platform/result.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quellix::input {

struct MacroAction {
    std::uint8_t delayLow = 0; // delay after the action, units of 10 ms
    std::uint8_t delayHigh = 0;
    std::uint8_t code = 0; // bits 0-6 kind, bit 7 pressed / negative direction
    std::uint8_t value = 0;
    std::uint16_t pressed = 0; // for the editor: 1 press, 0 release
    std::string label;         // language key, no commas
    friend bool operator==(const MacroAction&, const MacroAction&) = default;

    std::uint16_t delayUnits() const {
        return static_cast<std::uint16_t>(delayLow | delayHigh << 8);
    }
    void setDelayUnits(std::uint16_t units) {
        delayLow = static_cast<std::uint8_t>(units & 0xFF);
        delayHigh = static_cast<std::uint8_t>(units >> 8);
    }
    std::uint32_t delayMs() const { return delayUnits() * 10u; }
    std::uint8_t kind() const { return code & 0x7F; }
    std::array<std::uint8_t, 4> deviceBytes() const { return {delayLow, delayHigh, code, value}; }
};

// Action kinds (bits 0-6 of the code).
namespace action {
inline constexpr std::uint8_t kMouseButton = 0x01;
inline constexpr std::uint8_t kMoveHorizontal = 0x04; // bit 7: left
inline constexpr std::uint8_t kMoveVertical = 0x05;   // bit 7: up
inline constexpr std::uint8_t kModifier = 0x09;
inline constexpr std::uint8_t kKey = 0x0A;
inline constexpr std::uint8_t kPressedBit = 0x80;
} // namespace action

// Longest delay a file can hold: 65535 units of 10 ms.
inline constexpr std::uint32_t kMaxDelayMs = 655350;
// Milliseconds to stored units: clamped to kMaxDelayMs, then cut to 10 ms.
std::uint16_t delayUnitsOf(std::uint64_t milliseconds);

// The text after the last comma is the label, the five fields before it are
// taken right to left; fields 1-4 keep their low 8 bits, field 5 its low 16.
// BadFile naming what is wrong when there are fewer than six fields or a
// number field holds no digits.
Outcome<MacroAction> parseMacroAction(std::string_view text);
std::string formatMacroAction(const MacroAction& action);

// The mouse actions the editor's combo, the insert buttons and recording
// share: buttons down/up (0-9), then moves left, right, up, down (10-13).
struct MouseActionEntry {
    std::uint8_t code;
    std::uint8_t value; // the button bit; moves take their distance instead
    std::string_view label;
};
inline constexpr std::size_t kMouseActionCount = 14;
std::span<const MouseActionEntry, kMouseActionCount> mouseActionTable();
inline constexpr std::size_t kFirstMoveEntry = 10;

} // namespace quellix::input
