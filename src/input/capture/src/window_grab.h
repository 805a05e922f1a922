#pragma once
// The keyboard grab of the capture's window, through the toolkit's view.

#include "quellix/dui/window.h"
#include "quellix/platform/result.h"

namespace quellix::input {

// Held or window-only: success; refused: why.
Result grabWindowKeyboard(dui::CWindowWnd& window);
void releaseWindowKeyboard(dui::CWindowWnd& window);

} // namespace quellix::input
