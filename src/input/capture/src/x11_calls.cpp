#include <mutex>

#include <dlfcn.h>

#include "x11_calls.h"

namespace quellix::input::x11 {

namespace {

struct Loaded {
    Calls calls;
    std::string why; // empty when everything was found
};

template <typename F> bool bind(void* library, const char* name, F& slot, std::string& why) {
    slot = reinterpret_cast<F>(::dlsym(library, name));
    if (slot == nullptr && why.empty()) {
        why = std::string(name) + " is missing from the X libraries";
    }
    return slot != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Never closed: a library another part of the process (Qt) also uses
    // stays, and the calls stay valid for the whole run.
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr) {
        loaded.why = "libX11 is not installed";
        return loaded;
    }
    void* xi = ::dlopen("libXi.so.6", RTLD_NOW | RTLD_LOCAL);
    if (xi == nullptr) {
        loaded.why = "libXi (the XInput library) is not installed";
        return loaded;
    }
    Calls& c = loaded.calls;
    std::string& why = loaded.why;
    bind(x11, "XOpenDisplay", c.openDisplay, why);
    bind(x11, "XCloseDisplay", c.closeDisplay, why);
    bind(x11, "XConnectionNumber", c.connectionNumber, why);
    bind(x11, "XDefaultRootWindow", c.defaultRootWindow, why);
    bind(x11, "XPending", c.pending, why);
    bind(x11, "XNextEvent", c.nextEvent, why);
    bind(x11, "XGetEventData", c.getEventData, why);
    bind(x11, "XFreeEventData", c.freeEventData, why);
    bind(x11, "XQueryPointer", c.queryPointer, why);
    bind(x11, "XQueryExtension", c.queryExtension, why);
    bind(x11, "XSync", c.sync, why);
    bind(x11, "XGetAtomName", c.getAtomName, why);
    bind(x11, "XFree", c.free, why);
    bind(x11, "XkbAllocKeyboard", c.xkbAllocKeyboard, why);
    bind(x11, "XkbGetNames", c.xkbGetNames, why);
    bind(x11, "XkbFreeKeyboard", c.xkbFreeKeyboard, why);
    bind(xi, "XIQueryVersion", c.xiQueryVersion, why);
    bind(xi, "XISelectEvents", c.xiSelectEvents, why);
    return loaded;
}

} // namespace

const Calls* calls(std::string& why) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.why.empty()) {
        why = loaded.why;
        return nullptr;
    }
    return &loaded.calls;
}

} // namespace quellix::input::x11
