// The 126 keys by index.  Usages are HID keyboard-page usages (consumer-page
// for the type 0x30 entries, low byte in p1); evdev codes are those of
// linux/input-event-codes.h.

#include "quellix/input/key_tables.h"

namespace quellix::input {
namespace {

constexpr KeyCodeEntry modifier(std::uint16_t vk, std::uint16_t evdev, std::uint8_t bit,
                                std::string_view name) {
    return {vk, evdev, {fn::kKeyboardKey, bit, 0}, name};
}
constexpr KeyCodeEntry key(std::uint16_t vk, std::uint16_t evdev, std::uint8_t usage,
                           std::string_view name) {
    return {vk, evdev, {fn::kKeyboardKey, 0, usage}, name};
}
constexpr KeyCodeEntry consumer(std::uint16_t vk, std::uint16_t evdev, std::uint16_t usage,
                                std::string_view name) {
    return {vk,
            evdev,
            {fn::kMultimedia, static_cast<std::uint8_t>(usage & 0xFF),
             static_cast<std::uint8_t>(usage >> 8)},
            name};
}
constexpr KeyCodeEntry system(std::uint16_t vk, std::uint16_t evdev, std::uint8_t bit,
                              std::string_view name) {
    return {vk, evdev, {fn::kSystem, bit, 0}, name};
}

constexpr std::array<KeyCodeEntry, kKeyCodeCount> kTable = {{
    modifier(0xA2, 29, 0x01, "LCtrl"),
    modifier(0xA0, 42, 0x02, "LShift"),
    modifier(0xA4, 56, 0x04, "LAlt"),
    modifier(0x5B, 125, 0x08, "LWin"),
    modifier(0xA3, 97, 0x10, "RCtrl"),
    modifier(0xA1, 54, 0x20, "RShift"),
    modifier(0xA5, 100, 0x40, "RAlt"),
    modifier(0x5C, 126, 0x80, "RWin"),
    key(0x41, 30, 0x04, "A"),
    key(0x42, 48, 0x05, "B"),
    key(0x43, 46, 0x06, "C"),
    key(0x44, 32, 0x07, "D"),
    key(0x45, 18, 0x08, "E"),
    key(0x46, 33, 0x09, "F"),
    key(0x47, 34, 0x0A, "G"),
    key(0x48, 35, 0x0B, "H"),
    key(0x49, 23, 0x0C, "I"),
    key(0x4A, 36, 0x0D, "J"),
    key(0x4B, 37, 0x0E, "K"),
    key(0x4C, 38, 0x0F, "L"),
    key(0x4D, 50, 0x10, "M"),
    key(0x4E, 49, 0x11, "N"),
    key(0x4F, 24, 0x12, "O"),
    key(0x50, 25, 0x13, "P"),
    key(0x51, 16, 0x14, "Q"),
    key(0x52, 19, 0x15, "R"),
    key(0x53, 31, 0x16, "S"),
    key(0x54, 20, 0x17, "T"),
    key(0x55, 22, 0x18, "U"),
    key(0x56, 47, 0x19, "V"),
    key(0x57, 17, 0x1A, "W"),
    key(0x58, 45, 0x1B, "X"),
    key(0x59, 21, 0x1C, "Y"),
    key(0x5A, 44, 0x1D, "Z"),
    key(0x31, 2, 0x1E, "1"),
    key(0x32, 3, 0x1F, "2"),
    key(0x33, 4, 0x20, "3"),
    key(0x34, 5, 0x21, "4"),
    key(0x35, 6, 0x22, "5"),
    key(0x36, 7, 0x23, "6"),
    key(0x37, 8, 0x24, "7"),
    key(0x38, 9, 0x25, "8"),
    key(0x39, 10, 0x26, "9"),
    key(0x30, 11, 0x27, "0"),
    key(0x0D, 28, 0x28, "Enter"),
    key(0x1B, 1, 0x29, "Esc"),
    key(0x08, 14, 0x2A, "BackSpace"),
    key(0x09, 15, 0x2B, "Tab"),
    key(0x20, 57, 0x2C, "Space"),
    key(0xBD, 12, 0x2D, "-"),
    key(0xBB, 13, 0x2E, "="),
    key(0xDB, 26, 0x2F, "["),
    key(0xDD, 27, 0x30, "]"),
    key(0xDC, 43, 0x31, "xiegang"),
    key(0xBA, 39, 0x33, ";"),
    key(0xDE, 40, 0x34, "'"),
    key(0xC0, 41, 0x35, "`"),
    key(0xBC, 51, 0x36, "<"),
    key(0xBE, 52, 0x37, "."),
    key(0xBF, 53, 0x38, "/"),
    key(0x14, 58, 0x39, "Caplk"),
    key(0x70, 59, 0x3A, "F1"),
    key(0x71, 60, 0x3B, "F2"),
    key(0x72, 61, 0x3C, "F3"),
    key(0x73, 62, 0x3D, "F4"),
    key(0x74, 63, 0x3E, "F5"),
    key(0x75, 64, 0x3F, "F6"),
    key(0x76, 65, 0x40, "F7"),
    key(0x77, 66, 0x41, "F8"),
    key(0x78, 67, 0x42, "F9"),
    key(0x79, 68, 0x43, "F10"),
    key(0x7A, 87, 0x44, "F11"),
    key(0x7B, 88, 0x45, "F12"),
    key(0x2C, 99, 0x46, "Print Scr"),
    key(0x91, 70, 0x47, "Scroll Lock"),
    key(0x13, 119, 0x48, "Pause"),
    key(0x2D, 110, 0x49, "Insert"),
    key(0x24, 102, 0x4A, "Home"),
    key(0x21, 104, 0x4B, "Page Up"),
    key(0x2E, 111, 0x4C, "Delete"),
    key(0x23, 107, 0x4D, "End"),
    key(0x22, 109, 0x4E, "Page Down"),
    key(0x27, 106, 0x4F, "Right"),
    key(0x25, 105, 0x50, "Left"),
    key(0x28, 108, 0x51, "Down"),
    key(0x26, 103, 0x52, "Up"),
    key(0x90, 69, 0x53, "Num Lock"),
    key(0x6F, 98, 0x54, "Num /"),
    key(0x6A, 55, 0x55, "Num *"),
    key(0x6D, 74, 0x56, "Num -"),
    key(0x6B, 78, 0x57, "Num +"),
    key(0x101, 96, 0x58, "Num Enter"),
    key(0x61, 79, 0x59, "Num 1"),
    key(0x62, 80, 0x5A, "Num 2"),
    key(0x63, 81, 0x5B, "Num 3"),
    key(0x64, 75, 0x5C, "Num 4"),
    key(0x65, 76, 0x5D, "Num 5"),
    key(0x66, 77, 0x5E, "Num 6"),
    key(0x67, 71, 0x5F, "Num 7"),
    key(0x68, 72, 0x60, "Num 8"),
    key(0x69, 73, 0x61, "Num 9"),
    key(0x60, 82, 0x62, "Num 0"),
    key(0x6E, 83, 0x63, "Decimal"),
    key(0x5D, 127, 0x65, "App"),
    consumer(0xB7, 140, 0x0192, "Launch App2"),
    consumer(0xAC, 172, 0x0223, "Browaer Home"),
    consumer(0xB3, 164, 0x00CD, "Media Play Pause"),
    consumer(0xAA, 217, 0x0221, "Browser Search"),
    consumer(0xB4, 155, 0x018A, "Launch Mail"),
    consumer(0xAF, 115, 0x00E9, "Volume Up"),
    consumer(0xAD, 113, 0x00E2, "Volume Mute"),
    consumer(0xB2, 166, 0x00B7, "Media Stop"),
    consumer(0xAE, 114, 0x00EA, "Volume Down"),
    consumer(0xAB, 156, 0x022A, "Browser Favorites"),
    consumer(0xA7, 159, 0x0225, "Browser ForWard"),
    consumer(0xA6, 158, 0x0224, "Browser Back"),
    consumer(0xB1, 165, 0x00B6, "Media Prev Track"),
    consumer(0xB0, 163, 0x00B5, "Media Next Track"),
    consumer(0xB6, 157, 0x0194, "Computer"),
    consumer(0xA8, 173, 0x0227, "Browser Refresh"),
    consumer(0xB5, 226, 0x0183, "Launch Media Select"),
    consumer(0xB5, 0, 0x0183, "Launch Media Select"),
    system(0x103, 116, 0x01, "Power"),
    system(0x104, 142, 0x02, "Sleep"),
    system(0x105, 143, 0x04, "Wakeup"),
    key(0xE2, 86, 0x64, "K45"),
}};

} // namespace

std::span<const KeyCodeEntry, kKeyCodeCount> keyCodeTable() {
    return kTable;
}

std::string keyLanguageKey(const KeyCodeEntry& entry) {
    return "keyboard_key_" + std::string(entry.name);
}

namespace {

template <class Match> std::optional<std::size_t> findFirst(Match match) {
    for (std::size_t i = 0; i < kTable.size(); ++i) {
        if (match(kTable[i])) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> findByEvdev(std::uint16_t evdev) {
    if (evdev == 0) {
        return std::nullopt;
    }
    return findFirst([&](const KeyCodeEntry& e) { return e.evdev == evdev; });
}

std::optional<std::size_t> findByVirtualKey(std::uint16_t virtualKey) {
    return findFirst([&](const KeyCodeEntry& e) { return e.virtualKey == virtualKey; });
}

std::optional<std::size_t> findByParameters(std::uint8_t p1, std::uint8_t p2) {
    return findFirst(
        [&](const KeyCodeEntry& e) { return e.assignment.p1 == p1 && e.assignment.p2 == p2; });
}

} // namespace quellix::input
