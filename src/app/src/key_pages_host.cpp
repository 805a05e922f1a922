#include "quellix/app/key_pages_host.h"

#include "quellix/device/command_queue.h"
#include "quellix/dui/toolkit.h"
#include "quellix/input/capture.h"
#include "quellix/input/pages/key_assignment_page.h"
#include "quellix/platform/reason_log.h"
#include "quellix/ui/failure_message.h"
#include "quellix/ui/msg_wnd.h"

#include <memory>

namespace quellix::app {

namespace {

namespace pages = input::pages;
using device::DeviceKind;

// Keys captured for a key page, repeats left out.
class KeyCaptureListener final : public input::CaptureListener {
public:
    std::function<void(const pages::CapturedKeyEvent&)> onKey;
    void OnCapturedKey(const input::CapturedKey& key) override {
        if (key.autoRepeat || !onKey) {
            return;
        }
        // Handed on after the capture's own handling: the page lets go of
        // the capture when it has its key, which must not happen inside the
        // capture's event delivery.
        if (dui::Toolkit* toolkit = dui::Toolkit::current()) {
            toolkit->dispatcher().post([handler = onKey,
                                        event = pages::CapturedKeyEvent{key.evdevCode, key.pressed},
                                        alive = std::weak_ptr<int>(alive)] {
                if (alive.lock()) {
                    handler(event);
                }
            });
        }
    }
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

class WindowKeyPagesHost final : public pages::KeyPagesHost {
public:
    WindowKeyPagesHost(CMainWnd& window, ConfigCalls& calls) : window_(window), calls_(calls) {}
    ~WindowKeyPagesHost() override {
        // The capture outlives the pages: it must not keep calling this one.
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && (capture.mode() == input::CaptureMode::MouseKey ||
                                capture.mode() == input::CaptureMode::KeyboardKey)) {
            capture.disarm();
        }
    }

    dui::CControlUI* FindControl(const std::string& name) override {
        return window_.FindControl(name);
    }
    config::DeviceConfigs& Configs() override { return calls_.configs(); }
    device::DeviceSession& Session(DeviceKind kind) override { return calls_.session(kind); }
    std::filesystem::path DataDir(DeviceKind kind) override { return calls_.dataDirectory(kind); }
    Result SaveKeyProfile(DeviceKind kind) override {
        return kind == DeviceKind::Mouse ? calls_.saveMouseDevice() : calls_.saveKeyboardKeys();
    }
    void RunDeviceJob(DeviceKind kind, std::function<Result(device::DeviceSession&)> job,
                      std::function<void(Result)> done) override {
        // The device's command queue, behind the user's other commands of
        // that device.  The result comes back only while the page is there.
        window_.Commands(kind).submit(
            {"save to device", "",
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
    Outcome<std::uint64_t>
    ArmKeyCapture(DeviceKind kind,
                  std::function<void(const pages::CapturedKeyEvent&)> onKey) override {
        listener_.onKey = std::move(onKey);
        input::InputCapture& capture = window_.Capture();
        const input::CaptureRequest request{kind == DeviceKind::Mouse
                                                ? input::CaptureMode::MouseKey
                                                : input::CaptureMode::KeyboardKey,
                                            true, false};
        if (Result armed = capture.arm(request, listener_); !armed.ok()) {
            return armed;
        }
        return std::uint64_t{capture.generation()};
    }
    void DisarmKeyCapture(std::uint64_t arming) override {
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && capture.generation() == arming) {
            capture.disarm();
        }
    }
    bool DesktopMayKeepKeys() override { return window_.Capture().desktopMayKeepKeys(); }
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
    platform::ReasonLog refreshFailures_{"key page refresh"};
    KeyCaptureListener listener_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The page owns its host: both live as long as the window's page table.
class HostedKeyPage final : public ui::FeaturePage {
public:
    HostedKeyPage(CMainWnd& window, ConfigCalls& calls)
        : window_(window), host_(window, calls), page_(host_) {}
    void OnNotify(dui::TNotifyUI& msg) override { page_.OnNotify(msg); }
    void Refresh(DeviceKind kind) override {
        window_.BeginRefresh();
        page_.Refresh(kind);
    }
    void StartUp(ui::StartUpStep step) override { page_.StartUp(step); }

private:
    CMainWnd& window_;
    WindowKeyPagesHost host_;
    pages::KeyAssignmentPage page_;
};

} // namespace

void InstallKeyPages(CMainWnd& window, ConfigCalls& calls) {
    window.SetPage(ui::Feature::KeyAssignment, std::make_unique<HostedKeyPage>(window, calls));
}

} // namespace quellix::app
