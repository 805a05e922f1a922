#pragma once
// Key functions that name a macro by its index in the library, kept right
// when a macro leaves the library.

#include "quellix/device/device_kind.h"
#include "quellix/input/key_assignment.h"
#include "quellix/platform/result.h"

#include <cstddef>
#include <filesystem>

namespace quellix::input {

// The slots a page's functions live in: the mouse's 42, every slot of a
// keyboard page (its key count is not known to a file).
std::size_t editableSlots(device::DeviceKind kind);

// Some slot below `slots` plays macro `index`.
bool referencesMacro(const KeyBlock& page, std::size_t slots, int index);

// After macro `removed` left the library: a function playing it becomes the
// slot's default, one playing a later macro moves down one.  Returns
// whether the page changed.
bool fixMacroReferences(KeyBlock& page, const KeyBlock& defaults, std::size_t slots, int removed);

// Some key profile file of the kind in `directory` plays macro `index`
// (files that cannot be read are passed over).
bool profilesReferenceMacro(device::DeviceKind kind, const std::filesystem::path& directory,
                            int index);

// The same fix in every key profile file of the kind in `directory` (the
// mouse's key and device profiles, the keyboard's key profiles), each file
// that changes written atomically.  Files that cannot be read are left
// alone; the first failure is returned after all were tried.
Result fixMacroReferencesInProfiles(device::DeviceKind kind, const std::filesystem::path& directory,
                                    const KeyBlock& defaults, int removed);

} // namespace quellix::input
