#pragma once
// Menus: a popup window built from a layout such as
//   <Menu><MenuElement name="lan_en" text="menu_lan_en" userdata="0"/></Menu>
// at a point.  Choosing an element closes the menu and posts message 1145
// (WM_MENUCLICK) to the owner window; while handling it the owner reads the
// item through MenuCmdFromMessage (the toolkit frees it afterwards).

#include "quellix/dui/list.h"
#include "quellix/dui/window.h"

namespace quellix::dui {

struct MenuCmd {
    CDuiString szName;
    CDuiString szUserData;
    CDuiString szText;
    bool bChecked = false;
};

// The command carried by a WM_MENUCLICK message (valid during its handling).
const MenuCmd* MenuCmdFromMessage(WPARAM wParam, LPARAM lParam);
// Hands a chosen item to `owner` as WM_MENUCLICK, from the event loop (any
// menu: the toolkit's own windows, a menu the desktop showed).
void PostMenuCommand(HWND owner, MenuCmd command);

// The items of a menu layout, texts in the current language ("menu1.xml"
// for a desktop that draws the tray's menu itself).  Empty when the layout
// cannot be built (the reason goes to the debug output).
std::vector<MenuCmd> ReadMenuItems(const CDuiString& xml);

class CMenuElementUI : public CListContainerElementUI {
public:
    CDuiString GetClass() const override { return "MenuElement"; }
    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE available) const override;
    // A check mark beside the item (the language in use, ...); also the
    // layout attribute checked="true".
    void SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    void SetAttribute(const CDuiString& name, const CDuiString& value) override;

private:
    bool checked_ = false;
};

class CMenuUI : public CListUI {
public:
    CDuiString GetClass() const override { return "Menu"; }
};

// Alignment flags: which corner of the menu lies at the point.
enum MenuAlignment : DWORD {
    eMenuAlignment_Left = 1 << 1,
    eMenuAlignment_Top = 1 << 2,
    eMenuAlignment_Right = 1 << 3,
    eMenuAlignment_Bottom = 1 << 4,
};

// Where a menu of `size` opens at the screen point `at` so that all of it
// lies inside `area` (the available area of the screen under the point):
// the corner `alignment` names lies at the point where the menu fits that
// way; where it does not, the menu opens to the other side of the point
// (upwards from a tray at the bottom, leftwards at the right edge); where
// it fits neither way it is pushed inside the area.
RECT PlaceMenu(POINT at, SIZE size, RECT area, DWORD alignment);

class CMenuWnd : public WindowImplBase {
public:
    // Builds the menu from `xml` and shows it at `point` (screen); the
    // owner window gets WM_MENUCLICK.  nullptr when the layout failed.  The
    // menu deletes itself when it closes.
    static CMenuWnd* CreateMenu(CMenuElementUI* ownerElement, const CDuiString& xml, POINT point,
                                CPaintManagerUI* ownerManager, void* menuCheck = nullptr,
                                DWORD alignment = eMenuAlignment_Left | eMenuAlignment_Top);
    // Closes every open menu.
    static void DestroyMenu();
    // The menu windows now open (for views and tests).
    static std::vector<CMenuWnd*> OpenMenus();
    // The element named `name`, or nullptr.
    CMenuElementUI* FindItem(const CDuiString& name) const;

    CDuiString GetWindowClassName() const override { return "DuiMenuWnd"; }
    CDuiString GetSkinFile() override { return xml_; }
    CMenuUI* GetMenuUI() const;
    // Fits the window to the menu's elements.
    void ResizeMenu();
    HWND GetOwnerHWND() const { return owner_; }
    // The user chose an element: posts the command and closes the menu.
    void Choose(CMenuElementUI& element);

    LRESULT HandleCustomMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;

protected:
    void OnFinalMessage(HWND) override;

private:
    CMenuWnd() = default;
    CDuiString xml_;
    HWND owner_ = kNullWindow;
    POINT point_{};
    DWORD alignment_ = 0;
};

} // namespace quellix::dui
