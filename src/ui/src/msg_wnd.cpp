#include "quellix/ui/msg_wnd.h"

#include "quellix/dui/toolkit.h"
#include "quellix/platform/debug.h"

namespace quellix::ui {

namespace {
constexpr const char* kMessageText = "MessageText";
constexpr const char* kMessageTitle = "MessageTitle";
constexpr const char* kMessageIcon = "MessageIcon";
constexpr const char* kInformPicture = "file='common/msg_info.png'";
constexpr const char* kQuestionPicture = "file='common/msg_question.png'";

CMsgWnd::Kind kindOfKey(const dui::CDuiString& key, bool isResourceKey) {
    return isResourceKey && CMsgWnd::IsQuestionKey(key) ? CMsgWnd::Kind::Ask
                                                        : CMsgWnd::Kind::Inform;
}
} // namespace

bool CMsgWnd::IsQuestionKey(std::string_view key) {
    for (std::string_view question : kQuestionKeys) {
        if (key == question) {
            return true;
        }
    }
    return false;
}

CMsgWnd* CMsgWnd::CreateBox(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                            Kind kind) {
    auto* box = new CMsgWnd;
    if (box->Create(parent, "", dui::WS_POPUP | dui::WS_CLIPCHILDREN, dui::WS_EX_TOOLWINDOW,
                    dui::CW_USEDEFAULT, dui::CW_USEDEFAULT) == dui::kNullWindow) {
        // The layout could not be built; the box never existed.
        delete box;
        return nullptr;
    }
    box->CenterWindow();
    box->SetKind(kind);
    if (!key.empty()) {
        box->SetMessage(key, isResourceKey);
    }
    return box;
}

dui::UINT CMsgWnd::RunBox(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                          bool autoClose, Kind kind) {
    CMsgWnd* box = CreateBox(parent, key, isResourceKey, kind);
    if (box == nullptr) {
        return kResultCancel;
    }
    platform::debugOutput(std::string(kind == Kind::Ask ? "question box: " : "message box: ") +
                          key);
    if (autoClose) {
        box->SetTimer(kAutoCloseTimer, kAutoCloseMs);
    }
    // The box deletes itself after its final message.
    return box->ShowModal();
}

dui::UINT CMsgWnd::RunOnUiThread(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey,
                                 Kind kind) {
    dui::Toolkit& toolkit = dui::Toolkit::get();
    if (toolkit.dispatcher().isUiThread()) {
        return RunBox(parent, key, isResourceKey, false, kind);
    }
    dui::UINT result = kResultCancel;
    toolkit.dispatcher().send([&] { result = RunBox(parent, key, isResourceKey, false, kind); });
    return result;
}

dui::UINT CMsgWnd::MessageBox(dui::HWND parent, const dui::CDuiString& key, bool isResourceKey) {
    return RunOnUiThread(parent, key, isResourceKey, kindOfKey(key, isResourceKey));
}

bool CMsgWnd::Ask(dui::HWND parent, const dui::CDuiString& question, bool isResourceKey) {
    return RunOnUiThread(parent, question, isResourceKey, Kind::Ask) == kResultConfirm;
}

dui::CDuiString CMsgWnd::QuestionAbout(const dui::CDuiString& questionKey,
                                       const dui::CDuiString& subject) {
    dui::CDuiString text = dui::Toolkit::get().resources().GetText(questionKey);
    const auto slot = text.find("%s");
    if (slot == dui::CDuiString::npos) {
        // No text for the key (no language loaded): the key, then the subject.
        return text + " " + subject;
    }
    return text.replace(slot, 2, subject);
}

bool CMsgWnd::AskAbout(dui::HWND parent, const dui::CDuiString& questionKey,
                       const dui::CDuiString& subject) {
    return Ask(parent, QuestionAbout(questionKey, subject), false);
}

void CMsgWnd::PostMessageBox(dui::HWND parent, const dui::CDuiString& key) {
    dui::PostTask([parent, key] { RunBox(parent, key, true, false, kindOfKey(key, true)); });
}

void CMsgWnd::PostMessageText(dui::HWND parent, const dui::CDuiString& text) {
    dui::PostTask([parent, text] { RunBox(parent, text, false, false, Kind::Inform); });
}

void CMsgWnd::ShowAutoClose(dui::HWND parent) {
    RunBox(parent, kAutoCloseKey, true, true, Kind::Inform);
}

void CMsgWnd::SetKind(Kind kind) {
    if (dui::CControlUI* cancel = FindControl("cancel_btn")) {
        cancel->SetVisible(kind == Kind::Ask);
    }
    if (dui::CControlUI* icon = FindControl(kMessageIcon)) {
        icon->SetBkImage(kind == Kind::Ask ? kQuestionPicture : kInformPicture);
    }
}

void CMsgWnd::InitWindow() {
    closeButton_ = FindControl("closebtn");
}

void CMsgWnd::SetMessage(const dui::CDuiString& text, bool isResourceKey,
                         const dui::CDuiString& title) {
    if (!title.empty()) {
        if (dui::CControlUI* titleControl = FindControl(kMessageTitle)) {
            titleControl->SetText(title);
        }
    }
    if (dui::CControlUI* message = FindControl(kMessageText)) {
        message->SetResourceText(isResourceKey);
        message->SetText(text);
    }
}

void CMsgWnd::Notify(dui::TNotifyUI& msg) {
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
        const dui::CDuiString name = dui::ToLower(msg.pSender->GetName());
        if (msg.pSender == closeButton_ || name == "closebtn") {
            Close(kResultCancel);
            return;
        }
        if (name == "confirm_btn") {
            Close(kResultConfirm);
            return;
        }
        if (name == "cancel_btn") {
            Close(kResultCancel);
            return;
        }
    }
    WindowImplBase::Notify(msg);
}

dui::LRESULT CMsgWnd::HandleCustomMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam,
                                          bool& handled) {
    if (msg == dui::WM_TIMER && wParam == kAutoCloseTimer) {
        ++autoCloseTicks_;
        KillTimer(kAutoCloseTimer);
        Close(kResultCancel);
        handled = true;
        return 0;
    }
    return WindowImplBase::HandleCustomMessage(msg, wParam, lParam, handled);
}

void CMsgWnd::OnFinalMessage(dui::HWND) {
    delete this;
}

} // namespace quellix::ui
