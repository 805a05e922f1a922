#include "quellix/input/key_editor.h"

#include "quellix/input/key_tables.h"

#include <algorithm>
#include <array>

namespace quellix::input {

namespace {

constexpr std::array<std::uint8_t, 11> kMouseCategories = {
    0,           fn::kMouseButton, fn::kHorizontalSwing, fn::kVerticalSwing,
    fn::kDpi,    fn::kFireKey,     fn::kKeyboardKey,     fn::kMultimedia,
    fn::kSystem, fn::kMacro,       fn::kPattern};
constexpr std::array<std::uint8_t, 10> kKeyboardCategories = {
    0,        fn::kKeyboardKey, fn::kMouseButton, fn::kHorizontalSwing, fn::kVerticalSwing,
    fn::kDpi, fn::kFireKey,     fn::kMultimedia,  fn::kSystem,          fn::kMacro};

bool isMouse(device::DeviceKind kind) {
    return kind == device::DeviceKind::Mouse;
}

// The list entry whose p1 (and p2) equal the assignment's.
std::optional<int> entryOf(std::span<const FunctionEntry> list, const KeyAssignment& a,
                           bool matchP2) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].assignment.p1 == a.p1 && (!matchP2 || list[i].assignment.p2 == a.p2)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

template <class T> T at(std::span<const T> list, int index) {
    return list[static_cast<std::size_t>(
        std::clamp<int>(index, 0, static_cast<int>(list.size()) - 1))];
}

std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

} // namespace

int categoryCount(device::DeviceKind kind) {
    return isMouse(kind) ? static_cast<int>(kMouseCategories.size())
                         : static_cast<int>(kKeyboardCategories.size());
}

std::uint8_t categoryType(device::DeviceKind kind, int entry) {
    if (entry < 0 || entry >= categoryCount(kind)) {
        return 0;
    }
    return isMouse(kind) ? kMouseCategories[static_cast<std::size_t>(entry)]
                         : kKeyboardCategories[static_cast<std::size_t>(entry)];
}

std::optional<int> categoryEntry(device::DeviceKind kind, std::uint8_t type) {
    for (int entry = 0; entry < categoryCount(kind); ++entry) {
        if (categoryType(kind, entry) == type) {
            return entry;
        }
    }
    return std::nullopt;
}

std::optional<int> showFunction(const KeyAssignment& assignment, const KeyAssignment& slotDefault,
                                device::DeviceKind kind, int macroCount,
                                FunctionControls& controls) {
    const KeyAssignment& a = assignment;
    if (a == slotDefault) {
        controls.category = 0;
        return 0;
    }
    std::uint8_t type = a.type;
    switch (type) {
    case fn::kMouseButton:
        controls.mouseButton =
            entryOf(mouseButtonFunctions(), a, true).value_or(controls.mouseButton);
        break;
    case fn::kHorizontalSwing:
        controls.horizontalHigh = a.p1 >> 4;
        controls.horizontalLow = a.p1 & 0x0F;
        controls.horizontalAmount = a.p2 & 0x7F;
        controls.horizontalDirection = (a.p2 & 0x80) != 0 ? 1 : 0;
        break;
    case fn::kVerticalSwing:
        controls.verticalHigh = a.p1 >> 4;
        controls.verticalLow = a.p1 & 0x0F;
        controls.verticalAmount = a.p2 & 0x7F;
        controls.verticalDirection = (a.p2 & 0x80) != 0 ? 1 : 0;
        break;
    case fn::kDpi:
        controls.dpi = entryOf(dpiFunctions(), a, true).value_or(controls.dpi);
        break;
    case fn::kFireKey:
        controls.fireSpeed = a.p1;
        controls.fireCount = a.p2;
        break;
    case fn::kPlainKey:
        type = fn::kKeyboardKey;
        [[fallthrough]];
    case fn::kKeyboardKey:
        controls.key = KeyAssignment{fn::kKeyboardKey, a.p1, a.p2};
        if (isMouse(kind)) {
            controls.modifier = modifierEntryOf(a.p1);
        }
        break;
    case fn::kMultimediaAlias:
    case fn::kMultimedia:
        type = fn::kMultimedia;
        controls.media = entryOf(multimediaFunctions(), a, true).value_or(controls.media);
        break;
    case fn::kSystem:
        controls.system = entryOf(systemFunctions(), a, true).value_or(controls.system);
        break;
    case fn::kMacro:
    case fn::kMacroRepeated:
        controls.macro = a.p1 < macroCount ? a.p1 : -1;
        if (a.type == fn::kMacroRepeated) {
            controls.playMode = kRepeatPlayMode;
            controls.repeat = std::max<int>(1, a.p2);
        } else {
            controls.playMode = std::min<int>(a.p2, kRepeatPlayMode - 1);
        }
        type = fn::kMacro;
        break;
    case fn::kPattern:
        if (!isMouse(kind) || a.p1 > 3) {
            return std::nullopt;
        }
        controls.pattern = a.p1;
        break;
    default:
        return std::nullopt;
    }
    const auto entry = categoryEntry(kind, type);
    if (entry) {
        controls.category = *entry;
    }
    return entry;
}

int clampFunctionEdit(int editNumber, long long value) {
    switch (editNumber) {
    case 11:
    case 12:
        return static_cast<int>(std::clamp<long long>(value, 0, 255));
    case 15:
    case 16:
        return static_cast<int>(std::clamp<long long>(value, 0, 127));
    case 17:
    case 18:
    case 19:
    case 20:
        return static_cast<int>(std::clamp<long long>(value, 0, 15));
    case 25:
        return static_cast<int>(std::clamp<long long>(value, 1, 255));
    default:
        return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
    }
}

std::optional<KeyAssignment> functionOf(const FunctionControls& c, device::DeviceKind kind,
                                        const KeyAssignment& slotDefault) {
    auto swing = [](std::uint8_t type, int amount, int direction, int high, int low) {
        return KeyAssignment{type,
                             byte(clampFunctionEdit(17, high) << 4 | clampFunctionEdit(20, low)),
                             byte(clampFunctionEdit(15, amount) | (direction != 0 ? 0x80 : 0))};
    };
    switch (categoryType(kind, c.category)) {
    case 0:
        return slotDefault;
    case fn::kMouseButton:
        return at(mouseButtonFunctions(), c.mouseButton).assignment;
    case fn::kHorizontalSwing:
        return swing(fn::kHorizontalSwing, c.horizontalAmount, c.horizontalDirection,
                     c.horizontalHigh, c.horizontalLow);
    case fn::kVerticalSwing:
        return swing(fn::kVerticalSwing, c.verticalAmount, c.verticalDirection, c.verticalHigh,
                     c.verticalLow);
    case fn::kDpi:
        return at(dpiFunctions(), c.dpi).assignment;
    case fn::kFireKey:
        return KeyAssignment{fn::kFireKey, byte(clampFunctionEdit(11, c.fireSpeed)),
                             byte(clampFunctionEdit(12, c.fireCount))};
    case fn::kKeyboardKey:
        if (!c.key || c.key->type != fn::kKeyboardKey) {
            return std::nullopt;
        }
        if (isMouse(kind) && c.modifier == 0) {
            return KeyAssignment{fn::kKeyboardKey, 0, c.key->p2};
        }
        return *c.key;
    case fn::kMultimedia:
        return at(multimediaFunctions(), c.media).assignment;
    case fn::kSystem:
        return at(systemFunctions(), c.system).assignment;
    case fn::kMacro:
        if (c.macro < 0) {
            return std::nullopt;
        }
        if (c.playMode == kRepeatPlayMode) {
            return KeyAssignment{fn::kMacroRepeated, byte(c.macro),
                                 byte(clampFunctionEdit(25, c.repeat))};
        }
        return KeyAssignment{fn::kMacro, byte(c.macro), byte(std::clamp(c.playMode, 0, 3))};
    case fn::kPattern:
        return at(patternFunctions(), c.pattern).assignment;
    default:
        return std::nullopt;
    }
}

std::optional<KeyAssignment> capturedKey(std::uint16_t evdev, device::DeviceKind kind,
                                         int modifierEntry) {
    const auto index = findByEvdev(evdev);
    if (!index) {
        return std::nullopt;
    }
    const KeyCodeEntry& entry = keyCodeTable()[*index];
    if (entry.assignment.type != fn::kKeyboardKey) {
        return std::nullopt;
    }
    if (isMouse(kind)) {
        return KeyAssignment{fn::kKeyboardKey, modifierOfEntry(modifierEntry), entry.assignment.p2};
    }
    return entry.assignment;
}

bool isOnlyLeftButton(const KeyBlock& page, std::size_t slot) {
    constexpr KeyAssignment kLeft{fn::kMouseButton, 0x01, 0};
    if (slotOf(page, slot) != kLeft) {
        return false;
    }
    for (std::size_t s = 0; s <= 8; ++s) {
        if (s != slot && slotOf(page, s) == kLeft) {
            return false;
        }
    }
    return true;
}

} // namespace quellix::input
