#pragma once
// The key pages' editor without its controls: what the function controls
// show for a key's function, and the function the controls describe.  The
// pages move these values to and from their combos and edits by name.

#include "quellix/device/device_kind.h"
#include "quellix/input/key_assignment.h"

#include <cstdint>
#include <optional>

namespace quellix::input {

// The values of one page's function controls (combo and edit numbers in
// the comments: "…_key_fct_combo_11", "…_key_fct_edit_15", …).
struct FunctionControls {
    int category = 0;            // the category combo's entry
    int mouseButton = 0;         // combo 11
    int horizontalDirection = 0; // combo 12: 0 left, 1 right
    int verticalDirection = 0;   // combo 13: 0 up, 1 down
    int dpi = 0;                 // combo 14
    int media = 0;               // combo 21
    int system = 0;              // combo 22
    int macro = -1;              // combo 23; -1: no selection
    int playMode = 0;            // combo 24; 4 is "repeat"
    int pattern = 0;             // combo 25
    int modifier = 0;            // combo 31 (mouse page)
    int fireSpeed = 0;           // edit 11
    int fireCount = 0;           // edit 12
    int horizontalAmount = 0;    // edit 15
    int verticalAmount = 0;      // edit 16
    int horizontalHigh = 0;      // edit 17
    int verticalHigh = 0;        // edit 18
    int verticalLow = 0;         // edit 19
    int horizontalLow = 0;       // edit 20
    int repeat = 1;              // edit 25
    // The keyboard key the capture field (edit 21) names; nullopt: empty.
    std::optional<KeyAssignment> key;
    friend bool operator==(const FunctionControls&, const FunctionControls&) = default;
};

inline constexpr int kRepeatPlayMode = 4;

// The function types of the category combo's entries on each page (the
// mouse has eleven, the keyboard ten: no patterns).
int categoryCount(device::DeviceKind kind);
std::uint8_t categoryType(device::DeviceKind kind, int entry); // 0 for "device default"
// The entry whose type is `type`; nullopt when the page has none.
std::optional<int> categoryEntry(device::DeviceKind kind, std::uint8_t type);

// Sets the controls that show `assignment`; the others keep their values.
// An assignment equal to the slot's default shows as the default category;
// a macro beyond `macroCount` leaves the macro combo without a selection;
// device-reserved and unknown codes change nothing (nullopt returned).
// Returns the category entry to select.
std::optional<int> showFunction(const KeyAssignment& assignment, const KeyAssignment& slotDefault,
                                device::DeviceKind kind, int macroCount,
                                FunctionControls& controls);

// The function the controls describe for their category; nullopt where the
// category writes nothing yet (a keyboard key before one was captured, a
// macro before one was chosen).  Values are clamped as the edits clamp.
std::optional<KeyAssignment> functionOf(const FunctionControls& controls, device::DeviceKind kind,
                                        const KeyAssignment& slotDefault);

// Edit limits: 11, 12 -> 0..255; 15, 16 -> 0..127; 17..20 -> 0..15;
// 25 -> 1..255.  Other numbers are not clamped.
int clampFunctionEdit(int editNumber, long long value);

// A key captured for a keyboard-key function, by its Linux key code: the
// mouse page's modifier combo entry adds its bit (a modifier key alone
// gives usage 0), the keyboard page takes the key's own function.  nullopt
// for a key that is not a keyboard key of the table.
std::optional<KeyAssignment> capturedKey(std::uint16_t evdev, device::DeviceKind kind,
                                         int modifierEntry);

// The slot holds the profile's only left button: no other of slots 0..8
// holds (0x10, 0x01, 0).  Such a key cannot be reassigned.
bool isOnlyLeftButton(const KeyBlock& page, std::size_t slot);

} // namespace quellix::input
