#pragma once
// The key pages on the main window: the host that gives them the window's
// controls, the key pages, the saves, device jobs off the UI thread and key
// capture.

#include "quellix/app/config_calls.h"
#include "quellix/app/main_wnd.h"

namespace quellix::app {

// Installs the "KeyAssignment" page (before Create, or on the UI thread).
void InstallKeyPages(CMainWnd& window, ConfigCalls& calls);

} // namespace quellix::app
