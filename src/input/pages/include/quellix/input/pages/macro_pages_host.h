#pragma once
// What the macro pages (mouse and keyboard) and the pointer-pattern page
// need from the application beyond what every page needs: the factory
// folder, the key page's refresh (a deleted macro is taken off the keys)
// and the recording capture.  The application implements it.

#include "quellix/input/capture.h"
#include "quellix/input/pages/page_host.h"

#include <cstdint>
#include <filesystem>

namespace quellix::input::pages {

class MacroPagesHost : public PageHost {
public:
    // Where the factory pattern files lie.
    virtual std::filesystem::path FactoryDir() = 0;
    // The key page of the kind shows the library again (labels, chooser).
    virtual void RefreshKeyPage(device::DeviceKind kind) = 0;

    // Arms the window's capture for a recording of the kind's macro page
    // (keys and/or mouse buttons), replacing any earlier arming.  Returns
    // the arming's generation; the listener gets its events until
    // DisarmRecording or until the capture ends by itself.
    virtual Outcome<std::uint32_t> ArmRecording(device::DeviceKind kind, bool keys, bool buttons,
                                                CaptureListener& listener) = 0;
    // Ends that arming; nothing when a later one replaced it.
    virtual void DisarmRecording(std::uint32_t generation) = 0;
};

} // namespace quellix::input::pages
