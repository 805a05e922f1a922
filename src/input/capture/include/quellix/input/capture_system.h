#pragma once
// What the window system offers an input capture beyond the window's own
// key and button events: a keyboard grab, and mouse buttons pressed
// outside the window.  The X11 system grabs through the window and
// observes XInput2 raw button events; elsewhere (Wayland, no display) the
// window's own input is all there is.  Tests give a scripted one.

#include "quellix/input/capture.h"
#include "quellix/platform/result.h"

#include <functional>
#include <memory>

namespace quellix::dui {
class CWindowWnd;
}

namespace quellix::input {

// A button seen outside the window; called on the UI thread.
using OutsideButtonReport =
    std::function<void(CapturedButtonId button, bool pressed, std::uint64_t timeMs)>;

class CaptureSystem {
public:
    virtual ~CaptureSystem() = default;
    // While held, every key of the desktop goes to the window; where the
    // window system has no such grab, the window reads its own keys first.
    virtual Result holdKeyboard() = 0;
    virtual void releaseKeyboard() = 0;
    // Reports mouse buttons pressed and released outside the window until
    // stopped; the presses still reach their programs.  Where nothing
    // outside can be seen this succeeds and reports nothing.
    virtual Result watchOutsideButtons(OutsideButtonReport report) = 0;
    virtual void stopOutsideButtons() = 0;
    virtual bool desktopMayKeepKeys() const = 0;
};

// The system for the window system the toolkit's view runs on.
std::unique_ptr<CaptureSystem> openCaptureSystem(dui::CWindowWnd& window);

} // namespace quellix::input
