#pragma once
// The tables that translate between what the user chooses, the keys of a
// real keyboard and the three-byte functions: the 126-key code table, the
// fixed function lists of the key pages' combos, and the keyboard picture's
// layout.

#include "quellix/input/key_assignment.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quellix::input {

// One key of the code table.  `virtualKey` is the Windows code the files of
// the original platform name keys by (values above 0xFF are this program's:
// 0x101 numeric-pad Enter, 0x103..0x105 the system keys); `evdev` the Linux
// input code the key produces (0: none).  `name` follows "keyboard_key_" in
// the language key.
struct KeyCodeEntry {
    std::uint16_t virtualKey;
    std::uint16_t evdev;
    KeyAssignment assignment;
    std::string_view name;
};

inline constexpr std::size_t kKeyCodeCount = 126;

// What a macro can record and its editor offers: the keyboard keys (type
// 0x20), which includes K45, the ISO key at the table's end; the consumer
// and system keys are not keyboard keys a macro can press.
inline bool isRecordable(const KeyCodeEntry& entry) {
    return entry.assignment.type == fn::kKeyboardKey;
}

std::span<const KeyCodeEntry, kKeyCodeCount> keyCodeTable();
// "keyboard_key_" + the entry's name.
std::string keyLanguageKey(const KeyCodeEntry& entry);

// First entry with that code, or nullopt.
std::optional<std::size_t> findByEvdev(std::uint16_t evdev);
std::optional<std::size_t> findByVirtualKey(std::uint16_t virtualKey);
// First entry whose p1 and p2 equal these (the type is not compared).
std::optional<std::size_t> findByParameters(std::uint8_t p1, std::uint8_t p2);

// An entry of a function combo: what it writes and its label's language key.
struct FunctionEntry {
    KeyAssignment assignment;
    std::string_view label;
};

std::span<const FunctionEntry> mouseButtonFunctions(); // 5, combo 11
std::span<const FunctionEntry> dpiFunctions();         // 3, combo 14
std::span<const FunctionEntry> multimediaFunctions();  // 18, combo 21
std::span<const FunctionEntry> systemFunctions();      // 3, combo 22
std::span<const FunctionEntry> patternFunctions();     // 4, combo 25
// Swing directions: entry 0 clears bit 7 of p2, entry 1 sets it.
std::array<std::string_view, 2> horizontalSwingLabels(); // left, right
std::array<std::string_view, 2> verticalSwingLabels();   // up, down
inline constexpr std::string_view kFireKeyLabel = "mouse_key_fire_key";
inline constexpr std::string_view kUnknownLabel = "close_text";

// The modifier combo: entry 0 = none, entry k (1..8) = the modifier bit of
// code-table entry k-1 (LCtrl, LShift, LAlt, LWin, RCtrl, RShift, RAlt,
// RWin).
inline constexpr int kModifierEntries = 9;
std::uint8_t modifierOfEntry(int entry);
// The entry of the lowest set modifier bit (0 for none): what the combo
// shows for an assignment that carries modifiers.
int modifierEntryOf(std::uint8_t modifiers);

// The keyboard picture: for each of its 126 keys the function its device
// default is expected to hold (six rows of 21 positions; an empty position
// holds nullopt: it stands for no key).
inline constexpr std::size_t kPictureKeyCount = 126;
const std::array<std::optional<KeyAssignment>, kPictureKeyCount>& keyboardPictureLayout();

// Picture key -> device slot; kNoSlot for no key.
inline constexpr std::uint8_t kNoSlot = 126;
using KeyboardLayoutMap = std::array<std::uint8_t, kPictureKeyCount>;
// For each picture key, the first slot below `keyCount` whose default
// equals the key's expected function; kNoSlot when none does.
KeyboardLayoutMap buildKeyboardLayoutMap(const KeyBlock& defaults, std::size_t keyCount);

} // namespace quellix::input
