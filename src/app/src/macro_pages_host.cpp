#include "quellix/app/macro_pages_host.h"

#include "forwarding_page.h"
#include "quellix/input/capture.h"
#include "quellix/input/pages/macro_editor_page.h"
#include "quellix/input/pages/pattern_page.h"
#include "window_page_host.h"

#include <memory>

namespace quellix::app {

namespace {

namespace pages = input::pages;
using device::DeviceKind;

class WindowMacroPagesHost final : public WindowPageHost<pages::MacroPagesHost> {
public:
    WindowMacroPagesHost(CMainWnd& window, ConfigCalls& calls)
        : WindowPageHost(window, calls, "pointer patterns", "macro page refresh") {}
    ~WindowMacroPagesHost() override {
        // The capture outlives the pages: it must not keep calling them.
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && capture.mode() && input::isRecording(*capture.mode())) {
            capture.disarm();
        }
    }

    std::filesystem::path FactoryDir() override { return calls_.factoryDefaultsDir(); }
    void RefreshKeyPage(DeviceKind kind) override {
        window_.Page(ui::Feature::KeyAssignment).Refresh(kind);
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
};

// Each page keeps the host they share; the host goes with the last of them.
template <class Page> class HostedPage final : public ForwardingPage {
public:
    explicit HostedPage(std::shared_ptr<WindowMacroPagesHost> host)
        : host_(std::move(host)), page_(*host_) {}

private:
    ui::FeaturePage& inner() override { return page_; }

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
