#pragma once
// The notification-area icon of a window.  Clicks reach the owner window as
// its callback message (1025 by default) with wParam = icon id and lParam =
// the mouse message (WM_LBUTTONUP, WM_RBUTTONUP, ...).
//
// Desktops whose tray speaks StatusNotifierItem (KDE Plasma, GNOME with the
// AppIndicator extension, waybar, ...) draw the icon's menu themselves:
// the owner gives the items (SetMenuItems), and an item chosen there
// reaches it as WM_MENUCLICK, as from its own menu window; the right button
// then brings no 1025 message.  Other trays (XEmbed) send the right button
// and the owner opens its own menu.

#include "quellix/dui/menu.h"
#include "quellix/dui/types.h"

#include <vector>

namespace quellix::dui {

class CTrayIcon {
public:
    CTrayIcon() = default;
    ~CTrayIcon();
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;

    void CreateTrayIcon(HWND owner, UINT iconId, const CDuiString& tip,
                        UINT message = WM_TRAYICON_MESSAGE);
    void DeleteTrayIcon();
    bool SetTooltipText(const CDuiString& tip);
    CDuiString GetTooltipText() const { return tip_; }
    bool IsVisible() const { return visible_; }
    void SetShowIcon(bool show);
    // The menu a desktop that draws tray menus shows for the icon.
    void SetMenuItems(std::vector<MenuCmd> items);
    const std::vector<MenuCmd>& GetMenuItems() const { return menuItems_; }
    HWND GetOwner() const { return owner_; }
    UINT GetIconId() const { return iconId_; }
    UINT GetMessage() const { return message_; }

    // The view calls this when the user clicked the icon: posts the callback
    // message to the owner.
    void OnUserClick(UINT mouseMessage) const;
    // The view calls this when the user chose item `index` of the menu the
    // desktop drew: posts WM_MENUCLICK to the owner.
    void OnMenuItemChosen(std::size_t index) const;

private:
    void publish();
    HWND owner_ = kNullWindow;
    UINT iconId_ = 0;
    UINT message_ = WM_TRAYICON_MESSAGE;
    CDuiString tip_;
    std::vector<MenuCmd> menuItems_;
    bool created_ = false;
    bool visible_ = false;
};

} // namespace quellix::dui
