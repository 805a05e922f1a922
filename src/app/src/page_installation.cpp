#include "page_installation.h"

#include <string>

#include "quellix/app/device_pages.h"
#include "quellix/app/key_pages_host.h"
#include "quellix/app/lighting_pages_host.h"
#include "quellix/app/macro_pages_host.h"
#include "quellix/app/profile_pages_host.h"
#include "quellix/input/capture_page.h"
#include "quellix/platform/clock.h"
#include "quellix/platform/debug.h"
#include "quellix/ui/skin_menu_page.h"

namespace quellix::app {

namespace {

// Stands in for a feature whose page is not built yet.
class PendingPage final : public ui::FeaturePage {
public:
    explicit PendingPage(ui::Feature feature) : feature_(feature) {}
    void OnNotify(dui::TNotifyUI& msg) override {
        const auto trace = dui::IsPointerOrFocusNotification(msg.sType) ? platform::debugDetail
                                                                        : platform::debugOutput;
        trace(std::string(ui::featureName(feature_)) + ": not built yet (" + msg.sType + " " +
              (msg.pSender ? msg.pSender->GetName() : std::string()) + ")");
    }
    bool OnMessage(dui::UINT msg, dui::WPARAM, dui::LPARAM) override {
        platform::debugOutputf("%s: not built yet (message %u)",
                               std::string(ui::featureName(feature_)).c_str(), msg);
        return true;
    }
    void Refresh(device::DeviceKind kind) override {
        platform::debugOutputf("%s: not built yet (refresh %d)",
                               std::string(ui::featureName(feature_)).c_str(),
                               static_cast<int>(device::kindIndex(kind)));
    }

private:
    ui::Feature feature_;
};
} // namespace

void InstallFeaturePages(CMainWnd& window, PageSources sources) {
    for (std::size_t i = 0; i < ui::kFeatureCount; ++i) {
        const auto feature = static_cast<ui::Feature>(i);
        window.SetPage(feature, std::make_unique<PendingPage>(feature));
    }
    // Tab and page changes and the key pages' cancel buttons reach the
    // capture through its page, and let go of it.
    window.SetPage(ui::Feature::InputCapture, input::makeCapturePage(sources.capture));
    if (sources.calls != nullptr && sources.desktop != nullptr) {
        ConfigCalls& calls = *sources.calls;
        InstallDevicePages(window, calls, platform::systemClock(), *sources.desktop,
                           calls.factoryDefaultsDir());
        InstallProfilePages(window, calls);
        InstallLightingPages(window, calls);
        InstallKeyPages(window, calls);
        InstallMacroPages(window, calls);
    }
    if (sources.shell) {
        ui::ShellSettings settings = std::move(*sources.shell);
        settings.saveNotice = window.SaveFailures().forAnyThread();
        window.SetPage(
            ui::Feature::SkinAndMenu,
            std::make_unique<ui::SkinMenuPage>(window, std::move(settings), &window.TrayIcon()));
    }
}

} // namespace quellix::app
