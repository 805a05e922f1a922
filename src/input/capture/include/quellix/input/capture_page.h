#pragma once
// The main window's "input capture" feature: the window routes to it the
// notifications that end any capture (a tab or page change, the key pages'
// cancel buttons), and this page lets go of the capture.

#include "quellix/input/capture.h"
#include "quellix/ui/feature_page.h"

#include <memory>

namespace quellix::input {

std::unique_ptr<ui::FeaturePage> makeCapturePage(InputCapture& capture);

} // namespace quellix::input
