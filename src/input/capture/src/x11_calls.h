#pragma once
// The libX11 and libXi calls of the X11 capture.  Both libraries are loaded
// at run time, so the program runs where they are not installed (a Wayland
// desktop without X libraries); only the declarations come from their
// headers.  Include this after every other header: Xlib defines macros
// with common names.

#include <string>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

// Xlib names its status type with a macro; the program's is quellix::Status.
#undef Status

namespace quellix::input::x11 {

struct Calls {
    decltype(&::XOpenDisplay) openDisplay = nullptr;
    decltype(&::XCloseDisplay) closeDisplay = nullptr;
    decltype(&::XConnectionNumber) connectionNumber = nullptr;
    decltype(&::XDefaultRootWindow) defaultRootWindow = nullptr;
    decltype(&::XPending) pending = nullptr;
    decltype(&::XNextEvent) nextEvent = nullptr;
    decltype(&::XGetEventData) getEventData = nullptr;
    decltype(&::XFreeEventData) freeEventData = nullptr;
    decltype(&::XQueryPointer) queryPointer = nullptr;
    decltype(&::XQueryExtension) queryExtension = nullptr;
    decltype(&::XSync) sync = nullptr;
    decltype(&::XGetAtomName) getAtomName = nullptr;
    decltype(&::XFree) free = nullptr;
    decltype(&::XkbAllocKeyboard) xkbAllocKeyboard = nullptr;
    decltype(&::XkbGetNames) xkbGetNames = nullptr;
    decltype(&::XkbFreeKeyboard) xkbFreeKeyboard = nullptr;
    decltype(&::XIQueryVersion) xiQueryVersion = nullptr;
    decltype(&::XISelectEvents) xiSelectEvents = nullptr;
};

// Loaded once for the process and kept; nullptr when a library or a call
// is missing, and `why` then says which.
const Calls* calls(std::string& why);

} // namespace quellix::input::x11
