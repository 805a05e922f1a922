#pragma once
// The one place that decides which page each feature of the main window
// gets: a stand-in for every feature first, then the pages that are built,
// as far as the window was given what they need.

#include <optional>

#include "quellix/app/config_calls.h"
#include "quellix/app/main_wnd.h"
#include "quellix/input/capture.h"
#include "quellix/platform/desktop_settings.h"
#include "quellix/ui/shell_settings.h"

namespace quellix::app {

struct PageSources {
    // The window's input capture (the capture page lets go of it on page
    // changes and cancels).
    input::InputCapture& capture;
    // The window's own configuration calls and the desktop settings the
    // mouse page changes; without them (a test recording the calls) the
    // device, profile, lighting, key and macro features keep their
    // stand-ins.
    ConfigCalls* calls = nullptr;
    platform::DesktopSettings* desktop = nullptr;
    // Where the skin and menu page keeps the background and the language;
    // without it that feature keeps its stand-in, so that a window made by
    // a test leaves the user's settings alone.
    std::optional<ui::ShellSettings> shell;
};

// Installs every feature's page on `window` (from its constructor).
void InstallFeaturePages(CMainWnd& window, PageSources sources);

} // namespace quellix::app
