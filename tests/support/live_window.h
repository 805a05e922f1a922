#pragma once
// The real main window, built from the shipped skin on the headless
// backend, with its workers running against an in-process simulator
// through the simulated HID sockets.  Open() gives it a recording stand-in
// for the configuration calls (a test installs the pages it looks at);
// OpenWithProgramPages() lets it make its own calls and install its own
// pages, as the program does.
//
// Every wait pumps the UI thread until a condition holds, with a generous
// limit for a loaded machine; between pumps it waits for work posted to
// the UI thread (or briefly, for state other threads change without
// posting), never for a fixed time.

#include "quellix/app/application.h"
#include "quellix/app/main_wnd.h"
#include "quellix/dui/headless.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/hid/device.h"
#include "quellix/platform/debug.h"
#include "quellix/sim/simulator.h"
#include "quellix/ui/skin_menu_page.h"
#include "temp_dir.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace quellix::app::test {

// Records the configuration calls (from any thread).
class RecordingConfigCalls final : public DeviceConfigCalls {
public:
    struct Log {
        std::mutex mutex;
        std::vector<std::string> calls;
    };
    explicit RecordingConfigCalls(std::shared_ptr<Log> log) : log_(std::move(log)) {}

    void readPadImage(device::DeviceSession&) override { add("readPadImage"); }
    void loadPadLighting(int n) override { add("loadPadLighting " + std::to_string(n)); }
    void loadMouseDevice(int n) override { add("loadMouseDevice " + std::to_string(n)); }
    void readMouseImage(device::DeviceSession&) override { add("readMouseImage"); }
    void setKeyboardVariant(int v) override { add("variant " + std::to_string(v)); }
    void readKeyboardImage(device::DeviceSession&) override { add("readKeyboardImage"); }
    void loadKeyboardLighting(int n) override { add("loadKeyboardLighting " + std::to_string(n)); }

private:
    void add(std::string call) {
        std::lock_guard guard(log_->mutex);
        log_->calls.push_back(std::move(call));
    }
    std::shared_ptr<Log> log_;
};

// Records what a feature's page was asked to do (UI thread only).
class RecordingPage final : public ui::FeaturePage {
public:
    void OnNotify(dui::TNotifyUI& msg) override {
        events.push_back(msg.sType + " " + (msg.pSender ? msg.pSender->GetName() : ""));
    }
    bool OnMessage(dui::UINT msg, dui::WPARAM, dui::LPARAM) override {
        events.push_back("message " + std::to_string(msg));
        return true;
    }
    void Refresh(device::DeviceKind kind) override {
        events.push_back("refresh " + std::to_string(device::kindIndex(kind)));
    }
    std::vector<std::string> events;
};

class LiveWindow {
public:
    static constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(10);

    LiveWindow() : simulator_(sim::Options{{}, std::chrono::microseconds(0)}) {
        // Profiles and settings go to a private documents folder (read once
        // per process, so every test of the suite shares it).
        static platform::test::TempDir documents;
        setenv("QUELLIX_DOCUMENTS_DIR", documents.path().c_str(), 0);
    }
    ~LiveWindow() {
        if (window_) {
            window_->StopCommands();
        }
        if (window_ && dui::IsWindow(window_->GetHWND())) {
            window_->DestroyWindow();
        }
        window_.reset();
    }

    // The lighting workers' pacing (before Open); as in the program unless
    // a test changes it.
    LightingWorkerTiming lightingTiming;

    sim::Simulator& simulator() { return simulator_; }
    dui::HeadlessBackend& backend() { return backend_; }
    // How many message boxes so far said something containing `text`.
    int MessageBoxesSaying(const std::string& text) {
        int n = 0;
        for (const auto& record : backend_.ModalHistory()) {
            n += record.messageText.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    CMainWnd& window() { return *window_; }
    // Loads a language's texts and tells the window, as the language menu
    // does ("lan_en.xml" with "en", "lan_cn.xml" with "cn_zh").
    void SwitchLanguage(const char* file, const char* language) {
        auto* resources = dui::CResourceManager::GetInstance();
        resources->SetLanguage(language);
        ASSERT_TRUE(resources->LoadLanguage(file)) << file;
        window_->SendMessage(ui::kMsgLanguageChanged);
    }

    // Installs a recording page for a feature (before Open).
    RecordingPage& record(ui::Feature feature) {
        auto page = std::make_unique<RecordingPage>();
        RecordingPage& ref = *page;
        pending_.emplace_back(feature, std::move(page));
        return ref;
    }

    // The window with recorded configuration calls and stand-in pages
    // (except those record() installed).
    void Open(bool startHidden = false) {
        Create(std::make_unique<CMainWnd>(std::make_unique<RecordingConfigCalls>(log_)),
               startHidden, {});
    }
    // The window making its own configuration calls on its own records,
    // with the program's feature pages.  `beforeCreate` may set it up
    // further (the profile watchers' setup, say).
    void OpenWithProgramPages(const std::function<void(CMainWnd&)>& beforeCreate = {}) {
        Create(std::make_unique<CMainWnd>(), false, beforeCreate);
    }

    // Pumps the UI thread until `condition` holds (false after `limit`).
    bool WaitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = kWaitLimit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            Pump();
            if (condition()) {
                return true;
            }
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            // Wakes at once for posted work; the short limit is for
            // conditions on what other threads change without posting.
            toolkit_.dispatcher().waitForWork(std::chrono::milliseconds(2));
        }
    }

    // Pumps the UI thread until the devices' command queues have delivered
    // every result (what the pages queued has happened).
    bool Settle(std::chrono::milliseconds limit = kWaitLimit) {
        return WaitFor([this] { return !window_->CommandsBusy(); }, limit);
    }

    // Pumps until every task posted to the UI thread before this call has
    // run (the dispatcher runs them in order).
    bool RunPostedSoFar(std::chrono::milliseconds limit = kWaitLimit) {
        auto ran = std::make_shared<bool>(false);
        dui::PostTask([ran] { *ran = true; });
        return WaitFor([&] { return *ran; }, limit);
    }

    // Waits until each of `kinds` is connected and its connect sequence has
    // run on the UI thread (tabs shown and selected, profiles selected,
    // pages refreshed).  The detection worker logs "device connected" once
    // it has posted the sequence's last step.
    bool WaitForConnectSequences(std::initializer_list<device::DeviceKind> kinds,
                                 std::chrono::milliseconds limit = kWaitLimit) {
        const bool connected = WaitFor(
            [&] {
                return std::all_of(kinds.begin(), kinds.end(), [&](device::DeviceKind kind) {
                    // The whole line: "device connected: mouse" begins
                    // "device connected: mouse pad" too.
                    return Connected(kind) &&
                           LoggedLine("device connected: " + std::string(device::kindName(kind)));
                });
            },
            limit);
        return connected && RunPostedSoFar(limit);
    }

    // Waits until the window has taken a show request (a later instance's,
    // or the detection worker's for the devices of the first scan).
    bool WaitForShowRequest(std::chrono::milliseconds limit = kWaitLimit) {
        const std::string trace =
            "软件标示 " + std::to_string(window_->ShowWindowMessageId()) + "，";
        return WaitFor([&] { return Logged(trace); }, limit);
    }

    // Whether the program wrote a debug line starting with `prefix` since
    // the window was opened.
    bool Logged(std::string_view prefix) {
        return AnyDebugLine([&](const std::string& line) { return line.starts_with(prefix); });
    }

    // Whether the program wrote exactly this debug line since the window
    // was opened.
    bool LoggedLine(std::string_view wanted) {
        return AnyDebugLine([&](const std::string& line) { return line == wanted; });
    }

    bool Connected(device::DeviceKind kind) { return window_->Session(kind).connected.load() == 1; }
    std::vector<std::string> Calls() {
        std::lock_guard guard(log_->mutex);
        return log_->calls;
    }
    bool Called(const std::string& call) {
        for (const auto& c : Calls()) {
            if (c == call) {
                return true;
            }
        }
        return false;
    }
    bool Shown(const char* name) { return dui::UserDriver(*window_, backend_).IsShown(name); }
    // The control's own visibility (its page may be hidden).
    bool Visible(const char* name) {
        auto* control = window_->FindControl(name);
        return control != nullptr && control->IsOwnVisible();
    }
    bool Selected(const char* option) {
        auto* control = window_->FindControl<dui::COptionUI>(option);
        return control != nullptr && control->IsSelected();
    }
    int Page() { return window_->FindControl<dui::CTabLayoutUI>("tab_switch")->GetCurSel(); }

private:
    void Create(std::unique_ptr<CMainWnd> window, bool startHidden,
                const std::function<void(CMainWnd&)>& beforeCreate) {
        debugMark_ = platform::debugSequence();
        ASSERT_TRUE(SetUpResources(toolkit_, SHIPPED_SKIN_DIR));
        window_ = std::move(window);
        window_->SetDeviceSource(hid::DeviceSource::simulator(simulator_.dir()));
        window_->SetStartHidden(startHidden);
        for (auto& [feature, page] : pending_) {
            window_->SetPage(feature, std::move(page));
        }
        DeviceWorkerTiming timing;
        timing.detection.absentPeriod = std::chrono::milliseconds(200);
        timing.detection.presentPeriod = std::chrono::milliseconds(20);
        timing.listener.searchPeriod = std::chrono::milliseconds(200);
        timing.listener.readTimeoutMs = 50;
        timing.lighting = lightingTiming;
        window_->SetDeviceWorkerTiming(timing);
        if (beforeCreate) {
            beforeCreate(*window_);
        }
        ASSERT_NE(window_->Create(dui::kNullWindow, kMainWindowTitle, kMainWindowStyle, 0, 0, 0,
                                  kMainWindowWidth, kMainWindowHeight),
                  dui::kNullWindow);
        window_->CenterWindow();
        window_->ShowWindow(true);
        Pump();
    }

    void Pump() {
        backend_.Pump();
        CollectDebugLines();
    }
    template <typename Match> bool AnyDebugLine(Match match) {
        CollectDebugLines();
        return std::any_of(debugLog_.begin(), debugLog_.end(), match);
    }

    // The debug ring keeps the newest lines only: they are copied out at
    // every pump, so that a busy test does not lose the ones it looks for.
    void CollectDebugLines() {
        const std::uint64_t next = platform::debugSequence();
        for (std::string& line : platform::debugLinesSince(debugMark_)) {
            debugLog_.push_back(std::move(line));
        }
        debugMark_ = next;
    }

    sim::Simulator simulator_;
    dui::HeadlessBackend backend_;
    dui::Toolkit toolkit_{backend_};
    std::shared_ptr<RecordingConfigCalls::Log> log_ = std::make_shared<RecordingConfigCalls::Log>();
    std::vector<std::pair<ui::Feature, std::unique_ptr<ui::FeaturePage>>> pending_;
    std::unique_ptr<CMainWnd> window_;
    std::uint64_t debugMark_ = 0;
    std::vector<std::string> debugLog_;
};

} // namespace quellix::app::test
