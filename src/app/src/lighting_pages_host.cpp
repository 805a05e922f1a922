#include "quellix/app/lighting_pages_host.h"

#include "quellix/app/device_edits.h"
#include "quellix/lighting/pages/lighting_page.h"

namespace quellix::app {

namespace {

namespace pages = lighting::pages;

class WindowLightingHost final : public pages::LightingHost {
public:
    WindowLightingHost(CMainWnd& window, ConfigCalls& calls) : window_(window), calls_(calls) {}

    dui::CControlUI* FindControl(const std::string& name) override {
        return window_.FindControl(name);
    }
    config::DeviceConfigs& Configs() override { return calls_.configs(); }
    device::DeviceSession& Session(device::DeviceKind kind) override {
        return calls_.session(kind);
    }
    lighting::LightingState& Engine() override { return window_.Link().lighting; }
    std::span<platform::SharedByte> SyncRecord() override {
        return window_.Link().ownLightingRecords.sync.span();
    }
    void MarkChanged(device::DeviceKind kind) override { window_.MarkLightingChanged(kind); }
    void ForgetChanged(device::DeviceKind kind) override {
        window_.lightingChanged[device::kindIndex(kind)] = 0;
    }
    void SyncActivated() override { window_.Link().lightingWorkers.syncActivated(); }
    void Save(pages::Save what) override {
        ConfigCalls& calls = calls_;
        // Saves of one file that have not started yet are one: a slider
        // dragged over a slow device saves its last position once.
        const std::string name = std::string("saving the ") + saveName(what);
        edits_.submit(kindOf(what), name, name,
                      [&calls, what](device::DeviceSession&, platform::Event&) {
                          return saveNow(calls, what);
                      });
    }
    void RunOnDevice(device::DeviceKind kind, std::string what, std::string key,
                     DeviceStep step) override {
        edits_.submit(kind, std::move(what), std::move(key),
                      [step = std::move(step)](device::DeviceSession& session, platform::Event&) {
                          return step(session);
                      });
    }

private:
    static device::DeviceKind kindOf(pages::Save what) {
        switch (what) {
        case pages::Save::PadLighting:
            return device::DeviceKind::MousePad;
        case pages::Save::MouseLighting:
        case pages::Save::MouseDevice:
            return device::DeviceKind::Mouse;
        case pages::Save::KeyboardLighting:
            break;
        }
        return device::DeviceKind::Keyboard;
    }
    static const char* saveName(pages::Save what) {
        switch (what) {
        case pages::Save::PadLighting:
            return "pad lighting";
        case pages::Save::MouseLighting:
            return "mouse lighting";
        case pages::Save::MouseDevice:
            return "mouse device profile";
        case pages::Save::KeyboardLighting:
            break;
        }
        return "keyboard lighting";
    }
    static Result saveNow(ConfigCalls& calls, pages::Save what) {
        switch (what) {
        case pages::Save::PadLighting:
            return calls.savePadLighting();
        case pages::Save::MouseLighting:
            return calls.saveMouseLighting();
        case pages::Save::MouseDevice:
            return calls.saveMouseDevice();
        case pages::Save::KeyboardLighting:
            return calls.saveKeyboardLighting();
        }
        return Result::failure(Status::BadArgument, "no such profile");
    }

    CMainWnd& window_;
    ConfigCalls& calls_;
    DeviceEdits edits_{window_, "lighting page refresh"};
};

// The page owns its host: both live as long as the window's page table.
class HostedLightingPage final : public ui::FeaturePage {
public:
    HostedLightingPage(CMainWnd& window, ConfigCalls& calls)
        : window_(window), host_(window, calls), page_(host_) {}
    void OnNotify(dui::TNotifyUI& msg) override { page_.OnNotify(msg); }
    void Refresh(device::DeviceKind kind) override {
        window_.BeginRefresh();
        page_.Refresh(kind);
    }

private:
    CMainWnd& window_;
    WindowLightingHost host_;
    pages::LightingPage page_;
};

} // namespace

void InstallLightingPages(CMainWnd& window, ConfigCalls& calls) {
    window.SetPage(ui::Feature::Lighting, std::make_unique<HostedLightingPage>(window, calls));
}

} // namespace quellix::app
