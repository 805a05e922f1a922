#pragma once
// Capture on an X11 desktop: the window grabs the keyboard (every key of
// the display goes to it; the X server keeps toggling the lock keys), and
// XInput2 raw events show the mouse buttons pressed anywhere, without
// taking them from the program they go to.  A crash lets go by itself: the
// grab and the selection end with the connections.

#include "quellix/input/capture_system.h"

#include <optional>

namespace quellix::input {

namespace x11 {
class ButtonWatch;
}

class X11CaptureSystem final : public CaptureSystem {
public:
    explicit X11CaptureSystem(dui::CWindowWnd& window);
    ~X11CaptureSystem() override;
    Result holdKeyboard() override;
    void releaseKeyboard() override;
    Result watchOutsideButtons(OutsideButtonReport report) override;
    void stopOutsideButtons() override;
    bool desktopMayKeepKeys() const override { return false; }

private:
    dui::CWindowWnd& window_;
    // Whether the X server numbers keys as evdev + 8, asked once.
    std::optional<Result> keyCodes_;
    std::unique_ptr<x11::ButtonWatch> watch_;
};

} // namespace quellix::input
