#include "window_only_system.h"

#include "window_grab.h"

namespace quellix::input {

WindowOnlySystem::WindowOnlySystem(dui::CWindowWnd& window, bool desktopKeepsKeys)
    : window_(window), desktopKeepsKeys_(desktopKeepsKeys) {}

Result WindowOnlySystem::holdKeyboard() {
    return grabWindowKeyboard(window_);
}

void WindowOnlySystem::releaseKeyboard() {
    releaseWindowKeyboard(window_);
}

Result WindowOnlySystem::watchOutsideButtons(OutsideButtonReport) {
    return Result::success();
}

void WindowOnlySystem::stopOutsideButtons() {}

bool WindowOnlySystem::desktopMayKeepKeys() const {
    return desktopKeepsKeys_;
}

} // namespace quellix::input
