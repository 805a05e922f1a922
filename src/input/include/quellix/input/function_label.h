#pragma once
// The name a key page shows for a function: language keys of the window's
// language files, or a macro's own name.

#include "quellix/device/device_kind.h"
#include "quellix/input/key_assignment.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quellix::input {

struct FunctionLabel {
    // Language keys, shown translated and joined with " + " ("LCtrl + A");
    // when `literal`, one macro name shown as it is.
    std::vector<std::string> parts;
    bool literal = false;
    friend bool operator==(const FunctionLabel&, const FunctionLabel&) = default;
};

// The label of `assignment` on the page of `kind` (mouse or keyboard), with
// the macro library's names.  nullopt where the label stays as it was: the
// device-reserved codes, and a keyboard-key function naming no key.  A code
// no page writes, a macro beyond the library, a pattern on the keyboard or
// parameters no entry has are labelled "close_text".
std::optional<FunctionLabel> functionLabel(const KeyAssignment& assignment, device::DeviceKind kind,
                                           std::span<const std::string> macroNames);

// The parts joined with " + " untranslated (for command-line output).
std::string joinedLabel(const FunctionLabel& label);

} // namespace quellix::input
