#pragma once
// The window's side of what every key and macro page asks of its host
// (controls, configuration, sessions, device jobs on the kind's command
// queue, messages and translations); each host adds its own part on top.

#include "quellix/app/config_calls.h"
#include "quellix/app/main_wnd.h"
#include "quellix/device/command_queue.h"
#include "quellix/dui/toolkit.h"
#include "quellix/platform/reason_log.h"
#include "quellix/ui/failure_message.h"
#include "quellix/ui/msg_wnd.h"

#include <memory>
#include <string>
#include <string_view>

namespace quellix::app {

template <class Host> class WindowPageHost : public Host {
public:
    // `jobName` names the pages' device jobs and `refreshName` the failures
    // noted while the pages refresh, in the log.
    WindowPageHost(CMainWnd& window, ConfigCalls& calls, const char* jobName,
                   const char* refreshName)
        : window_(window), calls_(calls), jobName_(jobName), refreshFailures_(refreshName) {}

    dui::CControlUI* FindControl(const std::string& name) override {
        return window_.FindControl(name);
    }
    dui::HWND Window() override { return window_.GetHWND(); }
    config::DeviceConfigs& Configs() override { return calls_.configs(); }
    device::DeviceSession& Session(device::DeviceKind kind) override {
        return calls_.session(kind);
    }
    std::filesystem::path DataDir(device::DeviceKind kind) override {
        return calls_.dataDirectory(kind);
    }

    void RunDeviceJob(device::DeviceKind kind, std::function<Result(device::DeviceSession&)> job,
                      std::function<void(Result)> done) override {
        // The device's command queue, behind the user's other commands of
        // that device.  The result comes back only while the pages are there.
        window_.Commands(kind).submit(
            {jobName_, "",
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

    void ShowFailure(std::string_view whatKey, const Result& result) override {
        // A refresh shows no boxes: what failed then goes to the log once.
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
        std::string k(key);
        if (dui::Toolkit* toolkit = dui::Toolkit::current()) {
            if (std::string text = toolkit->resources().GetText(k); !text.empty()) {
                return text;
            }
        }
        return k;
    }

protected:
    CMainWnd& window_;
    ConfigCalls& calls_;

private:
    const char* jobName_;
    platform::ReasonLog refreshFailures_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace quellix::app
