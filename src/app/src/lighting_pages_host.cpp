#include "quellix/app/lighting_pages_host.h"

#include "quellix/app/device_edits.h"

#include "family_calls.h"
#include "forwarding_page.h"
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
        const profiles::Family family = familyOf(what);
        const auto& info = profiles::familyInfo(family);
        // Saves of one file that have not started yet are one: a slider
        // dragged over a slow device saves its last position once.
        const std::string name = "saving the " + std::string(info.name) + " profile";
        edits_.submit(info.kind, name, name,
                      [&calls, family](device::DeviceSession&, platform::Event&) {
                          return (calls.*familyCalls(family).save)();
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
    // The profile family each lighting page's save goes to, by pages::Save.
    static profiles::Family familyOf(pages::Save what) {
        static constexpr profiles::Family kFamilies[] = {
            profiles::Family::PadLighting,
            profiles::Family::MouseLighting,
            profiles::Family::MouseDevice,
            profiles::Family::KeyboardLighting,
        };
        return kFamilies[static_cast<std::size_t>(what)];
    }

    CMainWnd& window_;
    ConfigCalls& calls_;
    DeviceEdits edits_{window_, "lighting page refresh"};
};

// The page owns its host: both live as long as the window's page table.
class HostedLightingPage final : public ForwardingPage {
public:
    HostedLightingPage(CMainWnd& window, ConfigCalls& calls)
        : window_(window), host_(window, calls), page_(host_) {}
    void Refresh(device::DeviceKind kind) override {
        window_.BeginRefresh();
        page_.Refresh(kind);
    }

private:
    ui::FeaturePage& inner() override { return page_; }

    CMainWnd& window_;
    WindowLightingHost host_;
    pages::LightingPage page_;
};

} // namespace

void InstallLightingPages(CMainWnd& window, ConfigCalls& calls) {
    window.SetPage(ui::Feature::Lighting, std::make_unique<HostedLightingPage>(window, calls));
}

} // namespace quellix::app
