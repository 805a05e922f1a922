// The main window's event routing: the toolkit's notifications go through
// the route table (notify_routes.h) to the feature pages and the window's
// own local steps; window messages go to the window's own handling or to
// the page of the feature whose range they belong to.

#include "quellix/app/main_wnd.h"

#include <cstdlib>
#include <string_view>

#include "quellix/dui/toolkit.h"
#include "quellix/platform/debug.h"
#include "quellix/ui/msg_wnd.h"
#include "quellix/ui/skin_menu_page.h"

#include "page_navigation.h"

namespace quellix::app {

void CMainWnd::Notify(dui::TNotifyUI& msg) {
    const std::string name = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
    if (msg.pSender != nullptr) {
        // The pointer and the focus move all the time: their lines are
        // details, the rest is what the user did.
        const auto trace = dui::IsPointerOrFocusNotification(msg.sType) ? platform::debugDetail
                                                                        : platform::debugOutput;
        trace(msg.sType);
        trace(name);
    }
    if (msg.sType == dui::DUI_MSGTYPE_WINDOWINIT) {
        StartUp();
    } else if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
        // The caption buttons are the window's own and skip the default
        // handling.
        if (dui::EqualsNoCase(name, "closebtn")) {
            DestroyWindow();
            return;
        }
        if (msg.pSender == captionButtons_[kMin]) {
            SysCommand(dui::SC_MINIMIZE);
            return;
        }
        if (msg.pSender == captionButtons_[kMax]) {
            SysCommand(dui::SC_MAXIMIZE);
            return;
        }
        if (msg.pSender == captionButtons_[kRestore]) {
            SysCommand(dui::SC_RESTORE);
            return;
        }
        if (msg.pSender == captionButtons_[kSkin]) {
            Page(ui::Feature::SkinAndMenu).OnNotify(msg);
        }
        RunRoute(routeNotification(msg.sType, name), msg);
    } else if (msg.pSender != nullptr && dui::EqualsNoCase(name, "ani_flash") &&
               msg.sType == "showactivex") {
        // The animation page's movie needs a player this platform does not
        // have; the page stays as the layout draws it.
    } else if (msg.pSender != nullptr) {
        RunRoute(routeNotification(msg.sType, name), msg);
    }
    WindowImplBase::Notify(msg);
}

void CMainWnd::RunRoute(const Route& route, dui::TNotifyUI& msg) {
    for (const RouteStep& step : route) {
        if (step.kind == RouteStep::Kind::Feature) {
            Page(step.feature).OnNotify(msg);
        } else if (!RunLocalStep(step.local, msg)) {
            return;
        }
    }
}

bool CMainWnd::MacroEditorKeepsItsPage(const std::string& sender) {
    struct Editor {
        const char* bar;
        const char* subTab;
        const char* tab;
    };
    constexpr Editor editors[] = {{"ms_macro_tab_saveorcancel", "ms_macro_Op_tab", "ms_tab"},
                                  {"kb_macro_tab_saveorcancel", "kb_macro_Op_tab", "kb_tab"}};
    for (const Editor& editor : editors) {
        auto* bar = FindControl(editor.bar);
        if (bar == nullptr || !bar->IsVisible() || sender == editor.subTab ||
            sender == editor.tab) {
            continue;
        }
        for (const char* option : {editor.subTab, editor.tab}) {
            if (auto* control = FindControl<dui::COptionUI>(option)) {
                control->Selected(true);
            }
        }
        if (editor.tab == std::string_view("kb_tab")) {
            if (auto* tab = FindControl(editor.tab)) {
                tab->SetVisible(true);
            }
        }
        ui::CMsgWnd::MessageBox(GetHWND(), "message_text_3");
        return true;
    }
    return false;
}

bool CMainWnd::RunLocalStep(LocalStep step, dui::TNotifyUI& msg) {
    dui::CControlUI* sender = msg.pSender;
    const auto show = [this](const char* name, bool visible) {
        if (auto* control = FindControl(name)) {
            control->SetVisible(visible);
            control->SetEnabled(visible);
        }
    };
    switch (step) {
    case LocalStep::MacroEditGuard:
        return !MacroEditorKeepsItsPage(sender->GetName());
    case LocalStep::Navigate:
        navigatePages(m_pm, sender->GetName());
        break;
    case LocalStep::HideProfileSpreadTab:
        if (auto* panel = FindControl("ms_profile_fun_spead_tab")) {
            panel->SetVisible(false);
        }
        break;
    case LocalStep::DpiColourBorderOn:
        sender->SetBorderSize(2);
        sender->SetBorderColor(0xFFFFFFFF);
        break;
    case LocalStep::DpiColourBorderOff:
        sender->SetBorderSize(0);
        break;
    case LocalStep::ShowKeyboardKeyPanel:
        if (auto* panel = FindControl("kb_tab_function"); panel != nullptr && !panel->IsVisible()) {
            show("kb_tab_function", true);
        }
        break;
    case LocalStep::CancelMouseKeyEdit:
        show("ms_tab_function", false);
        break;
    case LocalStep::CancelKeyboardKeyEdit:
        show("kb_tab_function", false);
        break;
    case LocalStep::ShowProgress:
        dui::SendMessage(GetHWND(), kMsgShowProgress, 0, 0);
        break;
    case LocalStep::HideProgressSoon:
        dui::SendMessage(GetHWND(), kMsgHideProgressSoon, 0, 0);
        break;
    case LocalStep::UnselectBullet:
        if (auto* option = dynamic_cast<dui::COptionUI*>(sender);
            option != nullptr && option->IsSelected()) {
            option->Selected(false);
            if (auto* editor = FindControl("cursor_edit_layout")) {
                editor->SetEnabled(false);
            }
        }
        break;
    case LocalStep::TraceUserData:
        platform::debugOutput(sender->GetUserData());
        break;
    case LocalStep::DpiFromUserData:
        if (const int dpi = std::atoi(sender->GetUserData().c_str()); dpi > 0) {
            m_pm.SetDPI(dpi);
        }
        break;
    case LocalStep::TraceRenewDevice:
        platform::debugOutput("12312312312312");
        break;
    }
    return true;
}

dui::LRESULT CMainWnd::HandleCustomMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam,
                                           bool& handled) {
    handled = false;
    if (shutDown_) {
        // Messages that arrive while the workers are being stopped get the
        // default handling only.
        return 0;
    }
    if (msg == showWindowMessage_) {
        platform::debugOutputf("软件标示 %u，%lxd%lxd", msg, static_cast<unsigned long>(wParam),
                               static_cast<unsigned long>(lParam));
        OnShowWindowMessage(lParam);
        handled = true;
        return 0;
    }
    switch (msg) {
    case dui::WM_SHOWWINDOW:
    case dui::WM_SYSCOMMAND:
        // Coming back from the tray or from the minimised state: the
        // previews follow at once, not at the hidden window's slow look.
        if (startedUp_ && ((msg == dui::WM_SHOWWINDOW && wParam != 0) ||
                           (msg == dui::WM_SYSCOMMAND && wParam == dui::SC_RESTORE))) {
            SetTimer(kTimerRepaint, kRepaintShownMs);
        }
        return 0;
    case dui::WM_DESTROY:
        // Left unhandled so that the default destroy handling runs too.
        tray_.DeleteTrayIcon();
        ShutDown();
        return 0;
    case dui::WM_GETMINMAXINFO:
        handled = true;
        return 0;
    case dui::WM_TIMER:
        OnTimer(dui::UINT(wParam));
        return 0;
    case dui::WM_TRAYICON_MESSAGE:
        if (lParam == dui::WM_LBUTTONUP) {
            OnTrayClick();
        } else if (lParam == dui::WM_RBUTTONUP) {
            Page(ui::Feature::SkinAndMenu).OnMessage(msg, wParam, lParam);
        }
        return 0;
    case dui::WM_MENUCLICK:
        Page(ui::Feature::SkinAndMenu).OnMessage(msg, wParam, lParam);
        handled = true;
        return 0;
    case kMsgLastDeviceRemoved:
        OnLastDeviceRemoved();
        return 0;
    case ui::kMsgLanguageChanged:
        LanguageChanged();
        return 0;
    case kMsgShowProgress:
        if (auto* progress = FindControl("setting_progress")) {
            progress->SetVisible(true);
        }
        return 0;
    case kMsgHideProgressSoon:
        SetTimer(kTimerHideProgress, 1000);
        return 0;
    case dui::WM_ACTIVATE:
        platform::debugOutputf("%u%lxd%lxd", msg, static_cast<unsigned long>(wParam),
                               static_cast<unsigned long>(lParam));
        return 0;
    case dui::WM_POWERBROADCAST:
        if (wParam == dui::PBT_APMRESUMEAUTOMATIC) {
            framesEnabled = 1;
        } else if (wParam == dui::PBT_APMSUSPEND) {
            framesEnabled = 0;
        }
        return 0;
    case dui::WM_DPICHANGED: {
        m_pm.SetDPI(int(wParam & 0xFFFF));
        m_pm.ResetDPIAssets();
        if (lParam != 0) {
            MoveWindow(*reinterpret_cast<const dui::RECT*>(lParam));
        }
        if (auto* root = m_pm.GetRoot()) {
            root->NeedUpdate();
        }
        return 0;
    }
    default:
        break;
    }
    RouteFeatureMessage(msg, wParam, lParam);
    return 0;
}

bool CMainWnd::RouteFeatureMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam) {
    struct FeatureMessage {
        dui::UINT first;
        dui::UINT last;
        ui::Feature feature;
    };
    // Re-reads the devices ask for, and captured input.
    static constexpr FeatureMessage kFeatureMessages[] = {
        {kMsgMouseImageChanged, kMsgMouseSlotChanged, ui::Feature::MouseDevice},
        {kMsgPadImageChanged, kMsgPadResync, ui::Feature::PadDevice},
        {2563, 2564, ui::Feature::PadDevice}, // key button colour and alpha
        {kMsgKeyboardImageChanged, kMsgKeyboardDefaultKeys, ui::Feature::KeyboardDevice},
        {2049, 2052, ui::Feature::InputCapture},
        {2064, 2067, ui::Feature::InputCapture},
    };
    for (const auto& entry : kFeatureMessages) {
        if (msg >= entry.first && msg <= entry.last) {
            Page(entry.feature).OnMessage(msg, wParam, lParam);
            return true;
        }
    }
    return false;
}

} // namespace quellix::app
