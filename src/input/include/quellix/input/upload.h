#pragma once
// Save to device: the pointer patterns (mouse), the macro library and the
// edited key page, each written inside its own transfer bracket.
//
// Everything that can be refused is refused before a frame is sent: an
// image the device's memory cannot hold, a key that plays a macro or
// pattern that does not exist.  Then, in order: pattern image (1, 23, 2),
// macro image (1, 21, 2) when there are macros, key page (1, 9, 2).  Each
// bracket holds the session's lock so that lighting frames do not land
// inside it.  The first failure stops the sequence and is returned.

#include "quellix/device/device_session.h"
#include "quellix/input/key_assignment.h"
#include "quellix/input/macro_library.h"
#include "quellix/input/memory_image.h"

#include <functional>
#include <string_view>

namespace quellix::input {

struct UploadPlan {
    device::DeviceKind kind = device::DeviceKind::Mouse;
    MemoryImage patternImage; // empty: not sent
    MemoryImage macroImage;   // empty: not sent
    std::uint32_t page = 0;
    KeyBlock keyPage{}; // the bytes the key-page command is given
};

// What the key pages of a kind hold, for planning.
struct KeySource {
    const KeyPages* pages = nullptr;
    std::uint32_t page = 0;   // the edited page
    std::size_t keyCount = 0; // keyboard: its reported key count
};

// The number of actions to remove when planning was refused for lack of
// memory (0 otherwise), for the message that says so.
struct PlanRefusal {
    std::size_t actionsToRemove = 0;
};

// Builds the images from the library on disk and checks the page's
// functions against it.  `info` is the device's information block (its
// memory sizes).
Outcome<UploadPlan> planUpload(const MacroLibrary& library, const device::DeviceInfoBlock& info,
                               const KeySource& keys, PlanRefusal* refusal = nullptr);

// The pointer patterns alone (the pattern page's save to device): the
// image of the four pattern files, refused before a frame is sent when
// the device was never read or the image is larger than its pattern
// memory (3072 bytes at most; TooLarge names the actions to remove).  An
// empty image when the catalogue has no patterns: nothing is to be sent.
Outcome<MemoryImage> planPatternUpload(const MacroLibrary& library,
                                       const device::DeviceInfoBlock& info);

enum class UploadStep { PatternImage, MacroImage, KeyPage };
std::string_view stepName(UploadStep step); // "pointer patterns", ...

// Called after each step with its result.
using UploadProgress = std::function<void(UploadStep, const Result&)>;

Result runUpload(device::DeviceSession& session, const UploadPlan& plan,
                 const UploadProgress& progress = {});
// Sends a pattern image in its bracket (1, 23, 2) under the session's lock.
Result runPatternUpload(device::DeviceSession& session, const MemoryImage& image);

} // namespace quellix::input
