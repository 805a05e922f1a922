#pragma once
// The three-byte function a mouse button or keyboard key carries, and the
// key pages that hold one per slot.
//
// A key page is 512 bytes; slot s occupies bytes 3s..3s+2.  The mouse's
// page proper is its first 126 bytes (42 slots), the keyboard's the first
// 3 x key count bytes; the rest is carried with the page but never edited.

#include "quellix/device/device_session.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quellix::input {

using device::KeyBlock;

struct KeyAssignment {
    std::uint8_t type = 0;
    std::uint8_t p1 = 0;
    std::uint8_t p2 = 0;
    friend bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};

// The function types.
namespace fn {
inline constexpr std::uint8_t kPlainKey = 0x00; // shown like kKeyboardKey
inline constexpr std::uint8_t kMouseButton = 0x10;
inline constexpr std::uint8_t kHorizontalSwing = 0x11;
inline constexpr std::uint8_t kVerticalSwing = 0x12;
inline constexpr std::uint8_t kDpi = 0x13;
inline constexpr std::uint8_t kFireKey = 0x14;
inline constexpr std::uint8_t kKeyboardKey = 0x20;
inline constexpr std::uint8_t kMultimediaAlias = 0x21; // labelled like kMultimedia
inline constexpr std::uint8_t kMultimedia = 0x30;
inline constexpr std::uint8_t kSystem = 0x40;
inline constexpr std::uint8_t kMacro = 0x70;
inline constexpr std::uint8_t kMacroRepeated = 0x71;
inline constexpr std::uint8_t kPattern = 0x72;
} // namespace fn

// Codes only the device's own tables hold (0xA0 is the keyboard's Fn key):
// never written by the pages, never labelled, never edited.
bool isDeviceReserved(std::uint8_t type);
// A macro function (0x70 or 0x71): p1 is the macro's index in the library.
inline bool isMacro(const KeyAssignment& a) {
    return a.type == fn::kMacro || a.type == fn::kMacroRepeated;
}

inline constexpr std::size_t kSlotBytes = 3;
inline constexpr std::size_t kSlotsPerBlock = device::kKeyBlockSize / kSlotBytes; // 170
inline constexpr std::size_t kMousePageBytes = device::kKeyPageStride;            // 126
inline constexpr std::size_t kMouseSlots = kMousePageBytes / kSlotBytes;          // 42
inline constexpr std::size_t kKeyPages = device::kKeyPageCount;                   // 5

// Slot `slot` of a block; nullopt beyond the 170 slots a block holds.
std::optional<KeyAssignment> slotOf(const KeyBlock& block, std::size_t slot);
// False (block unchanged) beyond the 170 slots.
bool setSlot(KeyBlock& block, std::size_t slot, const KeyAssignment& value);

using KeyPages = std::array<KeyBlock, kKeyPages>;

// The factory tables the program holds until a device's own was read.
const KeyBlock& builtInMouseDefaults();
const KeyBlock& builtInKeyboardDefaults();

// The 512 bytes the mouse's key-page command moves for `page`: the device
// keeps its pages 126 bytes apart, so a write of page p covers pages p+1..
// as well.  Those bytes come from the host's copies of the following pages
// (so they are not overwritten with stale bytes); past the last page the
// page's own bytes stay.
KeyBlock mouseKeyPageWrite(const KeyPages& pages, std::size_t page);

} // namespace quellix::input
