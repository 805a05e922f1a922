#include "quellix/dui/toolkit.h"
#include "quellix/input/capture_system.h"

#include "window_only_system.h"
#include "x11_capture_system.h"

namespace quellix::input {

std::unique_ptr<CaptureSystem> openCaptureSystem(dui::CWindowWnd& window) {
    dui::Toolkit* toolkit = dui::Toolkit::current();
    const dui::CDuiString windowSystem =
        toolkit != nullptr ? toolkit->backend().windowSystem() : dui::CDuiString("headless");
    if (windowSystem == "xcb") {
        return std::make_unique<X11CaptureSystem>(window);
    }
    // Qt names its Wayland plugins "wayland", "wayland-egl", ...
    const bool wayland = windowSystem.starts_with("wayland");
    return std::make_unique<WindowOnlySystem>(window, wayland);
}

} // namespace quellix::input
