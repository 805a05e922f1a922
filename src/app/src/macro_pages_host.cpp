#include "quellix/app/macro_pages_host.h"

#include "quellix/dui/toolkit.h"
#include "quellix/input/capture.h"
#include "quellix/input/pages/macro_editor_page.h"
#include "quellix/input/pages/pattern_page.h"
#include "quellix/platform/reason_log.h"
#include "quellix/ui/failure_message.h"
#include "quellix/ui/msg_wnd.h"

#include <memory>

namespace quellix::app {

namespace {

namespace pages = input::pages;
using device::DeviceKind;

class WindowMacroPagesHost final : public pages::MacroPagesHost {
public:
    WindowMacroPagesHost(CMainWnd& window, ConfigCalls& calls) : window_(window), calls_(calls) {}
    ~WindowMacroPagesHost() override {
        // The capture outlives the pages: it must not keep calling them.
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && capture.mode() && input::isRecording(*capture.mode())) {
            capture.disarm();
        }
    }

    dui::CControlUI* FindControl(const std::string& name) override {
        return window_.FindControl(name);
    }
    dui::HWND Window() override { return window_.GetHWND(); }
    config::DeviceConfigs& Configs() override { return calls_.configs(); }
    device::DeviceSession& Session(DeviceKind kind) override { return calls_.session(kind); }
    std::filesystem::path DataDir(DeviceKind kind) override { return calls_.dataDirectory(kind); }
    std::filesystem::path FactoryDir() override { return calls_.factoryDefaultsDir(); }
    void RefreshKeyPage(DeviceKind kind) override {
        window_.Page(ui::Feature::KeyAssignment).Refresh(kind);
    }

    void RunDeviceJob(DeviceKind kind, std::function<Result(device::DeviceSession&)> job,
                      std::function<void(Result)> done) override {
        // The device's command queue, behind the user's other commands of
        // that device.  The result comes back only while the pages are there.
        window_.Commands(kind).submit(
            {"pointer patterns", "",
             [job = std::move(job)](device::DeviceSession& session, platform::Event&) {
                 return job(session);
             },
             [alive = std::weak_ptr<int>(alive_), done = std::move(done)](const Result& result) {
                 if (alive.lock()) {
                     done(result);
                 }
             }});
    }
    void ShowProgress(bool on) override {
        dui::SendMessage(window_.GetHWND(), on ? kMsgShowProgress : kMsgHideProgressSoon, 0, 0);
    }

    Outcome<std::uint32_t> ArmRecording(DeviceKind kind, bool keys, bool buttons,
                                        input::CaptureListener& listener) override {
        input::InputCapture& capture = window_.Capture();
        const input::CaptureRequest request{kind == DeviceKind::Mouse
                                                ? input::CaptureMode::MouseMacro
                                                : input::CaptureMode::KeyboardMacro,
                                            keys, buttons};
        if (Result armed = capture.arm(request, listener); !armed.ok()) {
            return armed;
        }
        return capture.generation();
    }
    void DisarmRecording(std::uint32_t generation) override {
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && capture.generation() == generation) {
            capture.disarm();
        }
    }

    void ShowFailure(std::string_view whatKey, const Result& result) override {
        if (window_.Refreshing()) {
            refreshFailures_.note(result);
        } else {
            ui::ShowFailure(window_.GetHWND(), whatKey, result);
        }
    }
    void ShowMessage(std::string_view key) override {
        ui::CMsgWnd::MessageBox(window_.GetHWND(), std::string(key));
    }
    void ShowText(const std::string& text) override {
        ui::CMsgWnd::MessageBox(window_.GetHWND(), text, false);
    }
    bool Ask(std::string_view key) override {
        return ui::CMsgWnd::MessageBox(window_.GetHWND(), std::string(key)) ==
               ui::CMsgWnd::kResultConfirm;
    }
    std::string Translate(std::string_view key) override {
        const std::string k(key);
        if (dui::Toolkit* toolkit = dui::Toolkit::current()) {
            if (std::string text = toolkit->resources().GetText(k); !text.empty()) {
                return text;
            }
        }
        return k;
    }

private:
    CMainWnd& window_;
    ConfigCalls& calls_;
    platform::ReasonLog refreshFailures_{"macro page refresh"};
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Each page keeps the host they share; the host goes with the last of them.
template <class Page> class HostedPage final : public ui::FeaturePage {
public:
    explicit HostedPage(std::shared_ptr<WindowMacroPagesHost> host)
        : host_(std::move(host)), page_(*host_) {}
    void OnNotify(dui::TNotifyUI& msg) override { page_.OnNotify(msg); }
    void StartUp(ui::StartUpStep step) override { page_.StartUp(step); }

private:
    std::shared_ptr<WindowMacroPagesHost> host_;
    Page page_;
};

} // namespace

void InstallMacroPages(CMainWnd& window, ConfigCalls& calls) {
    auto host = std::make_shared<WindowMacroPagesHost>(window, calls);
    window.SetPage(ui::Feature::Macros, std::make_unique<HostedPage<pages::MacroEditorPage>>(host));
    window.SetPage(ui::Feature::PointerPatterns,
                   std::make_unique<HostedPage<pages::PatternPage>>(host));
}

} // namespace quellix::app
