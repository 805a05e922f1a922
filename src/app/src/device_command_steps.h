#pragma once
// What the pad, mouse and keyboard pages do alike around a device command:
// a factory reset asks the user first, and of a device command and the
// saves after it the device's failure is the one told.

#include "quellix/app/device_pages.h"
#include "quellix/platform/result.h"
#include "quellix/ui/msg_wnd.h"

namespace quellix::app {

// A reset returns the device to its factory settings: the user says so
// first.
inline bool resetConfirmed(CMainWnd& window) {
    return ui::CMsgWnd::MessageBox(window.GetHWND(), kResetConfirmKey) ==
           ui::CMsgWnd::kResultConfirm;
}

// The device's failure comes first; the saves' failures are told by the
// save notice.
inline Result deviceFirst(Result device, Result saved) {
    return device ? std::move(saved) : std::move(device);
}

} // namespace quellix::app
