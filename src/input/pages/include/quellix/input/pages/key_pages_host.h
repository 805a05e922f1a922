#pragma once
// What the key pages need from the application beyond what every page
// needs: the saves of the current key profile and the capture of single
// keys.  The application implements it.

#include "quellix/input/pages/page_host.h"

#include <cstdint>
#include <functional>

namespace quellix::input::pages {

// A key pressed or released while a single-key capture is armed.
struct CapturedKeyEvent {
    std::uint16_t evdev = 0;
    bool pressed = false;
};

class KeyPagesHost : public PageHost {
public:
    // Saves the kind's current key profile (the mouse's device profile, the
    // keyboard's key profile).
    virtual Result SaveKeyProfile(device::DeviceKind kind) = 0;
    // Arms the capture of single keys for the kind's page, replacing any
    // earlier arming; `onKey` runs on the UI thread for each key until the
    // arming ends.  Returns the arming's number, or why it failed (the page
    // stays as it was).
    virtual Outcome<std::uint64_t>
    ArmKeyCapture(device::DeviceKind kind, std::function<void(const CapturedKeyEvent&)> onKey) = 0;
    // Ends that arming; nothing when a later one replaced it.
    virtual void DisarmKeyCapture(std::uint64_t arming) = 0;
    // Keys the desktop keeps for itself (Super, Alt+Tab) may not reach a
    // capture here: the page says so.
    virtual bool DesktopMayKeepKeys() = 0;
};

} // namespace quellix::input::pages
