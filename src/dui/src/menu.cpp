#include "quellix/dui/menu.h"

#include "quellix/dui/builder.h"
#include "quellix/dui/toolkit.h"
#include "quellix/platform/debug.h"

#include <algorithm>
#include <memory>

namespace quellix::dui {

namespace {
constexpr int kDefaultMenuWidth = 150;
constexpr int kDefaultElementHeight = 30;
} // namespace

const MenuCmd* MenuCmdFromMessage(WPARAM wParam, LPARAM) {
    return reinterpret_cast<const MenuCmd*>(wParam);
}

void PostMenuCommand(HWND owner, MenuCmd command) {
    // The command lives in the posted task and dies after the owner's handler.
    PostTask([owner, command = std::move(command)] {
        if (CWindowWnd* window = FromHandle(owner))
            window->HandleMessage(WM_MENUCLICK, reinterpret_cast<WPARAM>(&command), 0);
    });
}

std::vector<MenuCmd> ReadMenuItems(const CDuiString& xml) {
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create(xml));
    if (!root) {
        platform::debugOutput(xml + ": " + builder.GetLastErrorMessage());
        return {};
    }
    auto* menu = dynamic_cast<CMenuUI*>(root.get());
    if (menu == nullptr) {
        menu = dynamic_cast<CMenuUI*>(root->FindControl(
            [](CControlUI* c) { return dynamic_cast<CMenuUI*>(c) != nullptr; }, UIFIND_ALL));
    }
    std::vector<MenuCmd> items;
    for (int i = 0; menu != nullptr && i < menu->GetCount(); ++i) {
        if (auto* item = dynamic_cast<CMenuElementUI*>(menu->GetItemAt(i))) {
            items.push_back(
                {item->GetName(), item->GetUserData(), item->GetText(), item->IsChecked()});
        }
    }
    return items;
}

void CMenuElementUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_BUTTONDOWN) {
        if (!IsEnabled() || GetManager() == nullptr)
            return;
        if (auto* menu = dynamic_cast<CMenuWnd*>(GetManager()->GetPaintWindow()))
            menu->Choose(*this);
        return;
    }
    if (event.Type == UIEVENT_BUTTONUP || event.Type == UIEVENT_MOUSEMOVE)
        return;
    CListContainerElementUI::DoEvent(event);
}

SIZE CMenuElementUI::EstimateSize(SIZE) const {
    return {fixedWidth_, fixedHeight_ > 0 ? fixedHeight_ : kDefaultElementHeight};
}

void CMenuElementUI::SetChecked(bool checked) {
    if (checked_ != checked) {
        checked_ = checked;
        Invalidate();
    }
}

void CMenuElementUI::SetAttribute(const CDuiString& name, const CDuiString& value) {
    if (EqualsNoCase(name, "checked")) {
        SetChecked(ParseBool(value));
        return;
    }
    CListContainerElementUI::SetAttribute(name, value);
}

namespace {

// One axis of PlaceMenu: the menu's first coordinate.
int placeAlong(int at, int extent, int low, int high, bool towardsLow) {
    const int forward = at;           // the menu starts at the point
    const int backward = at - extent; // the menu ends at the point
    int start = towardsLow ? backward : forward;
    const int other = towardsLow ? forward : backward;
    if (start < low || start + extent > high) {
        if (other >= low && other + extent <= high) {
            start = other;
        }
    }
    // Fits neither way (or the point lies outside the area, on a panel):
    // as much of the menu as the area holds, its start edge first.
    start = std::min(start, high - extent);
    return std::max(start, low);
}

} // namespace

RECT PlaceMenu(POINT at, SIZE size, RECT area, DWORD alignment) {
    const int x =
        placeAlong(at.x, size.cx, area.left, area.right, (alignment & eMenuAlignment_Right) != 0);
    const int y =
        placeAlong(at.y, size.cy, area.top, area.bottom, (alignment & eMenuAlignment_Bottom) != 0);
    return {x, y, x + size.cx, y + size.cy};
}

CMenuWnd* CMenuWnd::CreateMenu(CMenuElementUI*, const CDuiString& xml, POINT point,
                               CPaintManagerUI* ownerManager, void*, DWORD alignment) {
    auto* menu = new CMenuWnd();
    menu->xml_ = xml;
    menu->owner_ = ownerManager != nullptr ? ownerManager->GetPaintWindowHandle() : kNullWindow;
    menu->point_ = point;
    menu->alignment_ = alignment;
    if (menu->Create(menu->owner_, "", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                     point.x, point.y, kDefaultMenuWidth, kDefaultElementHeight) == kNullWindow) {
        delete menu;
        return nullptr;
    }
    menu->ResizeMenu();
    menu->ShowWindow(true);
    return menu;
}

void CMenuWnd::DestroyMenu() {
    std::vector<HWND> open;
    for (CMenuWnd* menu : OpenMenus())
        open.push_back(menu->GetHWND());
    for (HWND handle : open)
        if (auto* menu = dynamic_cast<CMenuWnd*>(FromHandle(handle)))
            menu->DestroyWindow();
}

std::vector<CMenuWnd*> CMenuWnd::OpenMenus() {
    std::vector<CMenuWnd*> menus;
    if (Toolkit* toolkit = Toolkit::current())
        for (CWindowWnd* window : toolkit->windows())
            if (auto* menu = dynamic_cast<CMenuWnd*>(window))
                menus.push_back(menu);
    return menus;
}

CMenuUI* CMenuWnd::GetMenuUI() const {
    CControlUI* root = m_pm.GetRoot();
    if (auto* menu = dynamic_cast<CMenuUI*>(root))
        return menu;
    CControlUI* found =
        root != nullptr
            ? root->FindControl([](CControlUI* c) { return dynamic_cast<CMenuUI*>(c) != nullptr; },
                                UIFIND_ALL)
            : nullptr;
    return dynamic_cast<CMenuUI*>(found);
}

void CMenuWnd::ResizeMenu() {
    CMenuUI* menu = GetMenuUI();
    if (menu == nullptr)
        return;
    int width = menu->GetFixedWidth() > 0 ? menu->GetFixedWidth() : kDefaultMenuWidth;
    if (m_pm.GetInitSize().cx > 0)
        width = m_pm.GetInitSize().cx;
    RECT inset = menu->GetInset();
    int height = inset.top + inset.bottom;
    int shown = 0;
    for (int i = 0; i < menu->GetCount(); ++i) {
        CControlUI* item = menu->GetItemAt(i);
        if (!item->IsOwnVisible())
            continue;
        RECT pad = item->GetPadding();
        height += item->EstimateSize({width, 0}).cy + pad.top + pad.bottom;
        ++shown;
    }
    if (shown > 1)
        height += menu->GetChildPadding() * (shown - 1);
    const RECT area = GetWorkAreaAt(point_);
    const RECT placed = PlaceMenu(point_, {width, height}, area, alignment_);
    platform::debugOutputf("menu %s at %d,%d %dx%d (pointer %d,%d; screen area %d,%d-%d,%d)",
                           xml_.c_str(), placed.left, placed.top, placed.width(), placed.height(),
                           point_.x, point_.y, area.left, area.top, area.right, area.bottom);
    MoveWindow(placed);
    m_pm.UpdateLayout();
}

CMenuElementUI* CMenuWnd::FindItem(const CDuiString& name) const {
    CMenuUI* menu = GetMenuUI();
    for (int i = 0; menu != nullptr && i < menu->GetCount(); ++i) {
        auto* item = dynamic_cast<CMenuElementUI*>(menu->GetItemAt(i));
        if (item != nullptr && item->GetName() == name) {
            return item;
        }
    }
    return nullptr;
}

void CMenuWnd::Choose(CMenuElementUI& element) {
    PostMenuCommand(
        owner_, {element.GetName(), element.GetUserData(), element.GetText(), element.IsChecked()});
    Close(IDOK);
}

LRESULT CMenuWnd::HandleCustomMessage(UINT msg, WPARAM, LPARAM, bool& handled) {
    handled = false;
    // A menu closes when it loses the focus (a click elsewhere).
    if (msg == WM_KILLFOCUS)
        Close(IDCANCEL);
    return 0;
}

void CMenuWnd::OnFinalMessage(HWND) {
    delete this;
}

} // namespace quellix::dui
