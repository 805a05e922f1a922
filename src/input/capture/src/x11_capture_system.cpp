#include "x11_capture_system.h"

#include "quellix/dui/toolkit.h"

#include "window_grab.h"
#include "x11_button_watch.h"

namespace quellix::input {

X11CaptureSystem::X11CaptureSystem(dui::CWindowWnd& window) : window_(window) {}

X11CaptureSystem::~X11CaptureSystem() = default;

Result X11CaptureSystem::holdKeyboard() {
    if (!keyCodes_) {
        keyCodes_ = x11::checkEvdevKeyCodes();
    }
    if (!keyCodes_->ok()) {
        return Result(*keyCodes_);
    }
    return grabWindowKeyboard(window_);
}

void X11CaptureSystem::releaseKeyboard() {
    releaseWindowKeyboard(window_);
}

Result X11CaptureSystem::watchOutsideButtons(OutsideButtonReport report) {
    watch_.reset();
    const std::uint64_t own = dui::Toolkit::get().backend().nativeWindowId(window_);
    auto started = x11::ButtonWatch::start(own, std::move(report));
    if (!started) {
        return Result(started.result());
    }
    watch_ = std::move(*started);
    return Result::success();
}

void X11CaptureSystem::stopOutsideButtons() {
    watch_.reset();
}

} // namespace quellix::input
