#include "quellix/input/macro_editing.h"

#include "quellix/input/key_tables.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quellix::input {

namespace {

std::uint8_t pressedCode(std::uint8_t kind, bool pressed) {
    return static_cast<std::uint8_t>(kind | (pressed ? action::kPressedBit : 0));
}

bool isMove(std::uint8_t kind) {
    return kind == action::kMoveHorizontal || kind == action::kMoveVertical;
}

} // namespace

int clampDelayUnits(long long units) {
    return static_cast<int>(std::clamp<long long>(units, 0, kMaxDelayUnits));
}

int clampDistance(long long distance) {
    return static_cast<int>(std::clamp<long long>(distance, 0, kMaxDistance));
}

std::span<const std::size_t> macroKeyEntries() {
    static const std::vector<std::size_t> entries = [] {
        std::vector<std::size_t> out;
        const auto table = keyCodeTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (isRecordable(table[i])) {
                out.push_back(i);
            }
        }
        return out;
    }();
    return entries;
}

std::optional<std::size_t> macroKeyEntryOf(const MacroAction& a) {
    const auto entries = macroKeyEntries();
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const KeyAssignment& key = keyCodeTable()[entries[e]].assignment;
        if ((a.kind() == action::kKey && key.p2 != 0 && key.p2 == a.value) ||
            (a.kind() == action::kModifier && key.p2 == 0 && key.p1 == a.value)) {
            return e;
        }
    }
    return std::nullopt;
}

std::optional<MacroAction> keyAction(std::size_t tableIndex, bool pressed) {
    if (tableIndex >= kKeyCodeCount || !isRecordable(keyCodeTable()[tableIndex])) {
        return std::nullopt;
    }
    const KeyCodeEntry& entry = keyCodeTable()[tableIndex];
    MacroAction a;
    if (entry.assignment.p2 != 0) {
        a.code = pressedCode(action::kKey, pressed);
        a.value = entry.assignment.p2;
    } else if (entry.assignment.p1 != 0) {
        a.code = pressedCode(action::kModifier, pressed);
        a.value = entry.assignment.p1;
    } else {
        return std::nullopt;
    }
    a.pressed = pressed ? 1 : 0;
    a.label = keyLanguageKey(entry);
    return a;
}

std::optional<std::size_t> buttonEntry(std::uint8_t buttonBit, bool pressed) {
    const auto table = mouseActionTable();
    for (std::size_t e = 0; e < kFirstMoveEntry; ++e) {
        const bool entryPressed = (table[e].code & action::kPressedBit) != 0;
        if (table[e].value == buttonBit && entryPressed == pressed) {
            return e;
        }
    }
    return std::nullopt;
}

MacroAction mouseAction(std::size_t entry, std::uint8_t distance) {
    const MouseActionEntry& e = mouseActionTable()[std::min(entry, kMouseActionCount - 1)];
    MacroAction a;
    a.code = e.code;
    a.value = entry >= kFirstMoveEntry ? distance : e.value;
    a.pressed = (e.code & action::kPressedBit) != 0 ? 1 : 0;
    a.label = std::string(e.label);
    return a;
}

MacroAction insertedMouseAction(std::size_t entry, std::uint8_t distance) {
    MacroAction a = mouseAction(entry, distance);
    a.setDelayUnits(kInsertedDelayUnits);
    return a;
}

std::optional<std::size_t> mouseEntryOf(const MacroAction& a) {
    const bool negative = (a.code & action::kPressedBit) != 0;
    if (a.kind() == action::kMoveHorizontal) {
        return negative ? 10 : 11;
    }
    if (a.kind() == action::kMoveVertical) {
        return negative ? 12 : 13;
    }
    const auto table = mouseActionTable();
    for (std::size_t e = 0; e < kFirstMoveEntry; ++e) {
        if (table[e].code == a.code && table[e].value == a.value) {
            return e;
        }
    }
    return std::nullopt;
}

MacroAction withKeyEntry(MacroAction a, std::size_t comboEntry) {
    const auto entries = macroKeyEntries();
    if (comboEntry >= entries.size()) {
        return a;
    }
    const auto made = keyAction(entries[comboEntry], a.pressed != 0);
    if (!made) {
        return a;
    }
    a.code = made->code;
    a.value = made->value;
    a.label = made->label;
    return a;
}

MacroAction withMouseEntry(MacroAction a, std::size_t entry) {
    if (entry >= kMouseActionCount) {
        return a;
    }
    const std::uint8_t distance = isMove(a.kind()) ? a.value : 0;
    MacroAction made = mouseAction(entry, distance);
    made.delayLow = a.delayLow;
    made.delayHigh = a.delayHigh;
    return made;
}

MacroAction withPressed(MacroAction a, bool pressed) {
    a.pressed = pressed ? 1 : 0;
    if (!isMove(a.kind())) {
        a.code = pressedCode(a.kind(), pressed);
    }
    return a;
}

std::optional<std::size_t> movedTo(std::size_t from, std::size_t count, ActionMove move) {
    if (from >= count) {
        return std::nullopt;
    }
    const bool first = from == 0;
    const bool last = from + 1 == count;
    switch (move) {
    case ActionMove::Up:
        return first ? std::nullopt : std::optional(from - 1);
    case ActionMove::Down:
        return last ? std::nullopt : std::optional(from + 1);
    case ActionMove::Top:
        return first ? std::nullopt : std::optional<std::size_t>(0);
    case ActionMove::Bottom:
        return last ? std::nullopt : std::optional(count - 1);
    }
    return std::nullopt;
}

MacroRecorder::Recorded MacroRecorder::record(MacroAction action, std::uint64_t timeMs) {
    Recorded recorded{std::move(action), std::nullopt};
    if (fixed_) {
        recorded.previousDelayMs = kFixedRecordDelayMs;
    } else if (lastTime_) {
        // Clocks of keys and buttons may differ by a little: never below 0.
        const std::uint64_t elapsed = timeMs > *lastTime_ ? timeMs - *lastTime_ : 0;
        recorded.previousDelayMs =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(elapsed, kMaxDelayMs));
    }
    lastTime_ = timeMs;
    return recorded;
}

std::optional<MacroRecorder::Recorded> MacroRecorder::key(std::uint16_t evdev, bool pressed,
                                                          std::uint64_t timeMs) {
    const auto index = findByEvdev(evdev);
    if (!index) {
        return std::nullopt;
    }
    if (pressed && lastPressedKey_ == evdev) {
        return std::nullopt; // the key repeats while held
    }
    if (pressed) {
        lastPressedKey_ = evdev;
    } else if (lastPressedKey_ == evdev) {
        lastPressedKey_.reset();
    }
    auto made = keyAction(*index, pressed);
    if (!made) {
        return std::nullopt;
    }
    return record(std::move(*made), timeMs);
}

std::optional<MacroRecorder::Recorded> MacroRecorder::button(std::uint8_t buttonBit, bool pressed,
                                                             std::uint64_t timeMs) {
    const auto entry = buttonEntry(buttonBit, pressed);
    if (!entry || lastButtonEntry_ == entry) {
        return std::nullopt;
    }
    lastButtonEntry_ = entry;
    return record(mouseAction(*entry, 0), timeMs);
}

} // namespace quellix::input
