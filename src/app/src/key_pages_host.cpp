#include "quellix/app/key_pages_host.h"

#include "forwarding_page.h"
#include "quellix/dui/toolkit.h"
#include "quellix/input/capture.h"
#include "quellix/input/pages/key_assignment_page.h"
#include "window_page_host.h"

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

class WindowKeyPagesHost final : public WindowPageHost<pages::KeyPagesHost> {
public:
    WindowKeyPagesHost(CMainWnd& window, ConfigCalls& calls)
        : WindowPageHost(window, calls, "save to device", "key page refresh") {}
    ~WindowKeyPagesHost() override {
        // The capture outlives the pages: it must not keep calling this one.
        input::InputCapture& capture = window_.Capture();
        if (capture.armed() && (capture.mode() == input::CaptureMode::MouseKey ||
                                capture.mode() == input::CaptureMode::KeyboardKey)) {
            capture.disarm();
        }
    }

    Result SaveKeyProfile(DeviceKind kind) override {
        return kind == DeviceKind::Mouse ? calls_.saveMouseDevice() : calls_.saveKeyboardKeys();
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

private:
    KeyCaptureListener listener_;
};

// The page owns its host: both live as long as the window's page table.
class HostedKeyPage final : public ForwardingPage {
public:
    HostedKeyPage(CMainWnd& window, ConfigCalls& calls)
        : window_(window), host_(window, calls), page_(host_) {}
    void Refresh(DeviceKind kind) override {
        window_.BeginRefresh();
        page_.Refresh(kind);
    }

private:
    ui::FeaturePage& inner() override { return page_; }

    CMainWnd& window_;
    WindowKeyPagesHost host_;
    pages::KeyAssignmentPage page_;
};

} // namespace

void InstallKeyPages(CMainWnd& window, ConfigCalls& calls) {
    window.SetPage(ui::Feature::KeyAssignment, std::make_unique<HostedKeyPage>(window, calls));
}

} // namespace quellix::app
