#include "quellix/app/profile_pages_host.h"

#include "family_calls.h"

namespace quellix::app {

namespace {

using profiles::Family;

class WindowProfileHost final : public profiles::pages::ProfileHost {
public:
    WindowProfileHost(CMainWnd& window, ConfigCalls& calls) : window_(window), calls_(calls) {}

    dui::CControlUI* FindControl(const std::string& name) override {
        return window_.FindControl(name);
    }
    dui::HWND Window() override { return window_.GetHWND(); }
    std::filesystem::path DataDirectory(Family family) override {
        return calls_.dataDirectory(profiles::familyInfo(family).kind);
    }
    std::filesystem::path DefaultsDirectory() override { return calls_.factoryDefaultsDir(); }
    int KeyboardVariant() override { return calls_.configs().keyboard.variant.load(); }

    bool Load(Family family, int position) override {
        return familyCalls(family).load(calls_, position);
    }

    Result ResetToDefault(Family family, std::span<const std::uint8_t> defaults) override {
        return (calls_.*familyCalls(family).reset)(defaults);
    }

    void PlaceKeyboardLighting(std::span<const std::uint8_t> payload) override {
        calls_.placeKeyboardLighting(payload);
    }

    Result WriteKeyPage(Family family) override {
        const auto write = familyCalls(family).writeKeyPage;
        if (write == nullptr) {
            return Result::failure(Status::Unsupported,
                                   "the " + std::string(profiles::familyInfo(family).name) +
                                       " profiles hold no keys");
        }
        return (calls_.*write)();
    }

    void ApplyWheelSpeed() override { calls_.applyWheelSpeed(); }

    void RefreshPage(ui::Feature feature, device::DeviceKind page) override {
        window_.Page(feature).Refresh(page);
    }
    void SetLightingChanged(device::DeviceKind page) override { window_.MarkLightingChanged(page); }

private:
    CMainWnd& window_;
    ConfigCalls& calls_;
};

// The host lives as long as the panels that call it.
struct ProfileFeature {
    ProfileFeature(CMainWnd& window, ConfigCalls& calls) : host(window, calls), panels(host) {}
    WindowProfileHost host;
    profiles::pages::ProfilePanels panels;
};

} // namespace

void InstallProfilePages(CMainWnd& window, ConfigCalls& calls) {
    auto feature = std::make_shared<ProfileFeature>(window, calls);
    std::shared_ptr<profiles::pages::ProfilePanels> panels(feature, &feature->panels);
    window.SetPage(ui::Feature::Profiles, std::make_unique<profiles::pages::ProfilesPage>(panels));
    window.SetPage(ui::Feature::ProfileLinks,
                   std::make_unique<profiles::pages::ProfileLinksPage>(panels));
}

} // namespace quellix::app
