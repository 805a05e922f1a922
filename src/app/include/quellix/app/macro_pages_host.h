#pragma once
// The macro pages and the pointer-pattern page on the main window: the
// host that gives them the window's controls, the key pages, the key
// page's refresh, device jobs off the UI thread and the recording capture.

#include "quellix/app/config_calls.h"
#include "quellix/app/main_wnd.h"

namespace quellix::app {

// Installs the "Macros" and "PointerPatterns" pages (before Create, or on
// the UI thread).
void InstallMacroPages(CMainWnd& window, ConfigCalls& calls);

} // namespace quellix::app
