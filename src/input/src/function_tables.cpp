// The fixed function lists of the key pages' combos, the modifier combo and
// the keyboard picture's layout.

#include "quellix/input/key_tables.h"

namespace quellix::input {
namespace {

constexpr FunctionEntry kMouseButtons[] = {
    {{fn::kMouseButton, 0x01, 0}, "mouse_key_left"},
    {{fn::kMouseButton, 0x04, 0}, "mouse_key_middle"},
    {{fn::kMouseButton, 0x02, 0}, "mouse_key_right"},
    {{fn::kMouseButton, 0x10, 0}, "mouse_key_forward"},
    {{fn::kMouseButton, 0x08, 0}, "mouse_key_back"},
};

constexpr FunctionEntry kDpi[] = {
    {{fn::kDpi, 1, 0}, "mouse_key_DPI_add"},
    {{fn::kDpi, 2, 0}, "mouse_key_DPI_sub"},
    {{fn::kDpi, 3, 0}, "mouse_key_DPI_loop"},
};

constexpr FunctionEntry media(std::uint16_t usage, std::string_view label) {
    return {{fn::kMultimedia, static_cast<std::uint8_t>(usage & 0xFF),
             static_cast<std::uint8_t>(usage >> 8)},
            label};
}

constexpr FunctionEntry kMultimedia[] = {
    media(0x0183, "media_text"),    media(0x00CD, "media_play"),   media(0x00B7, "media_stop"),
    media(0x00B6, "media_prev"),    media(0x00B5, "media_next"),   media(0x00EA, "media_vol_sub"),
    media(0x00E9, "media_vol_add"), media(0x00E2, "media_mute"),   media(0x0223, "web_text"),
    media(0x0227, "web_refresh"),   media(0x0226, "wed_stop"),     media(0x0224, "wed_back"),
    media(0x0225, "wed_forward"),   media(0x022A, "wed_favorite"), media(0x0221, "web_search"),
    media(0x0194, "media_mypc"),    media(0x0192, "media_calc"),   media(0x018A, "media_mail"),
};

constexpr FunctionEntry kSystem[] = {
    {{fn::kSystem, 0x01, 0}, "system_power"},
    {{fn::kSystem, 0x02, 0}, "system_sleep"},
    {{fn::kSystem, 0x04, 0}, "system_wake_up"},
};

constexpr FunctionEntry kPatterns[] = {
    {{fn::kPattern, 0, 0}, "GUN_1"},
    {{fn::kPattern, 1, 0}, "GUN_2"},
    {{fn::kPattern, 2, 0}, "GUN_3"},
    {{fn::kPattern, 3, 0}, "GUN_4"},
};

} // namespace

std::span<const FunctionEntry> mouseButtonFunctions() {
    return kMouseButtons;
}
std::span<const FunctionEntry> dpiFunctions() {
    return kDpi;
}
std::span<const FunctionEntry> multimediaFunctions() {
    return kMultimedia;
}
std::span<const FunctionEntry> systemFunctions() {
    return kSystem;
}
std::span<const FunctionEntry> patternFunctions() {
    return kPatterns;
}
std::array<std::string_view, 2> horizontalSwingLabels() {
    return {"mouse_key_left_Swing", "mouse_key_right_Swing"};
}
std::array<std::string_view, 2> verticalSwingLabels() {
    return {"mouse_key_up_Swing", "mouse_key_down_Swing"};
}

std::uint8_t modifierOfEntry(int entry) {
    if (entry < 1 || entry >= kModifierEntries) {
        return 0;
    }
    return keyCodeTable()[static_cast<std::size_t>(entry - 1)].assignment.p1;
}

int modifierEntryOf(std::uint8_t modifiers) {
    for (int entry = 1; entry < kModifierEntries; ++entry) {
        if ((modifiers & modifierOfEntry(entry)) != 0) {
            return entry;
        }
    }
    return 0;
}

namespace {

using Position = std::optional<KeyAssignment>;

constexpr KeyAssignment kFn{0xA0, 0x02, 0x02};

// The named key's function in the code table; Fn is the keyboard's own.
Position named(std::string_view name) {
    if (name == "Fn") {
        return kFn;
    }
    for (const KeyCodeEntry& entry : keyCodeTable()) {
        if (entry.name == name) {
            return entry.assignment;
        }
    }
    return std::nullopt;
}

constexpr std::string_view kEmpty = "";

} // namespace

const std::array<std::optional<KeyAssignment>, kPictureKeyCount>& keyboardPictureLayout() {
    static const auto layout = [] {
        std::array<Position, kPictureKeyCount> keys{};
        std::size_t at = 0;
        auto row = [&](std::initializer_list<std::string_view> names) {
            for (std::string_view name : names) {
                keys[at++] = name.empty() ? std::nullopt : named(name);
            }
        };
        row({"Esc",         "F1",    "F2",   "F3",   "F4",   "F5",   "F6",
             "F7",          "F8",    "F9",   "F10",  "F11",  "F12",  "Print Scr",
             "Scroll Lock", "Pause", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
        row({"`",      "1",    "2",       "3",        "4",     "5",     "6",
             "7",      "8",    "9",       "0",        "-",     "=",     "BackSpace",
             "Insert", "Home", "Page Up", "Num Lock", "Num /", "Num *", "Num -"});
        row({"Tab",    "Q",   "W",         "E",     "R",     "T",     "Y",
             "U",      "I",   "O",         "P",     "[",     "]",     "xiegang",
             "Delete", "End", "Page Down", "Num 7", "Num 8", "Num 9", kEmpty});
        row({"Caplk", "A",     "S",     "D",     "F",     "G",    "H",   "J",    "K",    "L",   ";",
             "'",     "Enter", "Num 4", "Num 5", "Num 6", kEmpty, "K45", kEmpty, kEmpty, kEmpty});
        row({"LShift", "Z",  "X",     "C",     "V",     "B",    "N",    "M",    "<",    ".",   "/",
             "RShift", "Up", "Num 1", "Num 2", "Num 3", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
        row({"LCtrl", "LWin", "LAlt", "Space", "RAlt",  "Fn",      "App",
             "RCtrl", "Left", "Down", "Right", "Num 0", "Decimal", "Num Enter",
             "Num +", kEmpty, kEmpty, kEmpty,  kEmpty,  kEmpty,    "RWin"});
        return keys;
    }();
    return layout;
}

KeyboardLayoutMap buildKeyboardLayoutMap(const KeyBlock& defaults, std::size_t keyCount) {
    KeyboardLayoutMap map{};
    map.fill(kNoSlot);
    const auto& layout = keyboardPictureLayout();
    const std::size_t slots = std::min(keyCount, kSlotsPerBlock);
    for (std::size_t key = 0; key < kPictureKeyCount; ++key) {
        if (!layout[key]) {
            continue;
        }
        for (std::size_t slot = 0; slot < slots; ++slot) {
            if (slotOf(defaults, slot) == layout[key]) {
                map[key] = static_cast<std::uint8_t>(slot);
                break;
            }
        }
    }
    return map;
}

} // namespace quellix::input
