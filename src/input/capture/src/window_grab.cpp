#include "window_grab.h"

#include "quellix/dui/toolkit.h"

namespace quellix::input {

Result grabWindowKeyboard(dui::CWindowWnd& window) {
    switch (dui::Toolkit::get().backend().grabKeyboard(window)) {
    case dui::KeyboardGrab::Held:
    case dui::KeyboardGrab::WindowOnly:
        return Result::success();
    case dui::KeyboardGrab::Refused:
        break;
    }
    return Result::failure(Status::Unavailable,
                           "the keyboard grab was refused: another program holds the keyboard");
}

void releaseWindowKeyboard(dui::CWindowWnd& window) {
    dui::Toolkit::get().backend().releaseKeyboard(window);
}

} // namespace quellix::input
