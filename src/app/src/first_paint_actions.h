#pragma once
// What the command line asks of the main window's first paint: the page
// --page names is shown, --screenshot saves a picture of the window
// (--check-glyphs fails it on a character its font cannot draw), and
// --exit-after-paint ends a start-up measurement.

#include "quellix/app/application.h"
#include "quellix/dui/qt/qt_backend.h"

namespace quellix::app {

// Hooks those actions on the backend's first paint when `options` ask for
// any.  `options` and `exitCode` must outlive the event loop; `exitCode`
// becomes 1 when the picture could not be saved or a glyph was missing.
void ArrangeFirstPaintActions(dui::qt::QtBackend& backend, const AppOptions& options,
                              int& exitCode);

} // namespace quellix::app
