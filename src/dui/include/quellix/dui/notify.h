#pragma once
// Notifications: what a control reports to its window's listeners.

#include "quellix/dui/types.h"

#include <string_view>

namespace quellix::dui {

class CControlUI;

struct TNotifyUI {
    CDuiString sType;       // "click", "selectchanged", ...
    CDuiString sVirtualWnd; // unused; kept for handlers written against it
    CControlUI* pSender = nullptr;
    std::int64_t dwTimestamp = 0;
    POINT ptMouse{};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The pointer entering or leaving a control, the focus moving: these come
// by the dozen while the user only moves about (diagnostics treat them as
// details).
inline bool IsPointerOrFocusNotification(std::string_view type) {
    return type == DUI_MSGTYPE_MOUSEENTER || type == DUI_MSGTYPE_MOUSELEAVE ||
           type == DUI_MSGTYPE_SETFOCUS || type == DUI_MSGTYPE_KILLFOCUS;
}

class INotifyUI {
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI& msg) = 0;
};

} // namespace quellix::dui
