#pragma once
// Mouse buttons pressed anywhere on an X11 display, from XInput2 raw
// events on a connection of its own, read by a thread of its own and
// handed to the UI thread.  Raw events are observed, never taken: every
// press still reaches its program.

#include "quellix/input/capture_system.h"
#include "quellix/platform/result.h"

#include <cstdint>
#include <memory>

namespace quellix::input::x11 {

class ButtonWatch {
public:
    // Starts watching; presses over `ownWindow` (the capture's window,
    // which reads its own buttons) are left out.  `report` runs on the UI
    // thread, through the toolkit's dispatcher.
    static Outcome<std::unique_ptr<ButtonWatch>> start(std::uint64_t ownWindow,
                                                       OutsideButtonReport report);
    // Stops the thread and closes the connection.
    ~ButtonWatch();

    struct Impl;

private:
    explicit ButtonWatch(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Success when the X server's key codes are the kernel's evdev codes + 8
// (its XKB key code set is named "evdev..."), which the capture turns back
// into evdev codes.
Result checkEvdevKeyCodes();

} // namespace quellix::input::x11
