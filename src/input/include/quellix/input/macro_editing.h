#pragma once
// The macro editor's rules without controls: the actions a recorded key or
// button and the insert buttons make, the timing of a recording, what the
// editor's combos show for an action and what choosing an entry makes of
// it, and where a moved action goes.

#include "quellix/input/macro_action.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quellix::input {

// The editor's edits are clamped to these (the edit shows the clamp).
inline constexpr int kMaxDelayUnits = 65535;
inline constexpr int kMaxDistance = 255;
// An inserted action waits 50 ms before the next one.
inline constexpr std::uint16_t kInsertedDelayUnits = 5;
// Every gap of a recording with the fixed-delay option.
inline constexpr std::uint32_t kFixedRecordDelayMs = 50;

int clampDelayUnits(long long units);
int clampDistance(long long distance);

// The key combo lists the code table's keyboard keys (isRecordable) in
// table order: its entries as table indices.
std::span<const std::size_t> macroKeyEntries();
// The combo entry of an action's key (kinds 9 and 10 by modifier bit or
// usage); nullopt for other kinds or a key the table does not have.
std::optional<std::size_t> macroKeyEntryOf(const MacroAction& action);
// The action (no delay) a key of the code table makes when pressed or
// released: a key with a usage is kind 10, a modifier alone kind 9.
// nullopt for a key a macro cannot play (consumer and system keys).
std::optional<MacroAction> keyAction(std::size_t tableIndex, bool pressed);

// The mouse-action table entry of a button (0x01 left, 0x02 right, 0x04
// middle, 0x08 back, 0x10 forward) pressed or released.
std::optional<std::size_t> buttonEntry(std::uint8_t buttonBit, bool pressed);
// The action (no delay) of a mouse-action table entry; moves go `distance`.
MacroAction mouseAction(std::size_t entry, std::uint8_t distance);
// What the insert buttons add: the entry's action, then 50 ms.
MacroAction insertedMouseAction(std::size_t entry, std::uint8_t distance);
// The entry the mouse combo shows for an action of a kind below 9: a
// button by its code and value, a move by its direction.  nullopt when no
// entry has them.
std::optional<std::size_t> mouseEntryOf(const MacroAction& action);

// An opened action after a choice in the editor; the delay stays.
// Key combo entry: the key's code (pressed state kept) and label.
MacroAction withKeyEntry(MacroAction action, std::size_t comboEntry);
// Mouse combo entry: a button takes the entry's code, value and pressed
// state; a move takes the entry's direction and keeps the distance of a
// move (another action moves 0).
MacroAction withMouseEntry(MacroAction action, std::size_t entry);
// Press (true) or release: keys and buttons carry it in bit 7 as well.
MacroAction withPressed(MacroAction action, bool pressed);

// Where the action at `from` of a list of `count` goes; nullopt when it
// cannot move that way (the first up, the last down).
enum class ActionMove { Up, Down, Top, Bottom };
std::optional<std::size_t> movedTo(std::size_t from, std::size_t count, ActionMove move);

// Turns the keys and buttons of a recording into actions and their delays.
// Each action is appended with delay 0; the gap until the next event
// becomes the delay of the action before it (clamped to the longest delay
// a file holds, or 50 ms with the fixed delay).  The gap before the first
// event is the user reaching for the keys, not part of the macro; with the
// fixed delay the action before the first event (one recorded earlier)
// gets 50 ms like every other gap.
class MacroRecorder {
public:
    explicit MacroRecorder(bool fixedDelay) : fixed_(fixedDelay) {}

    struct Recorded {
        MacroAction action;
        // The new delay of the action before this one, in ms as measured
        // (its label shows this; the file keeps it cut to 10 ms).
        std::optional<std::uint32_t> previousDelayMs;
    };

    // A key by evdev code; nullopt when the table has no such key or a
    // macro cannot play it, and for the repeated press of a held key.
    std::optional<Recorded> key(std::uint16_t evdev, bool pressed, std::uint64_t timeMs);
    // A button bit pressed or released; nullopt when it repeats the last
    // button event.
    std::optional<Recorded> button(std::uint8_t buttonBit, bool pressed, std::uint64_t timeMs);

private:
    Recorded record(MacroAction action, std::uint64_t timeMs);

    bool fixed_;
    std::optional<std::uint64_t> lastTime_;
    std::optional<std::uint16_t> lastPressedKey_;
    std::optional<std::size_t> lastButtonEntry_;
};

} // namespace quellix::input
