// The pad's and the keyboard's device pages (the mouse's has a file of its
// own, mouse_device_page.cpp) and their installation on the window.

#include "quellix/app/device_pages.h"

#include "quellix/app/device_link.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/platform/debug.h"
#include "quellix/profiles/families.h"
#include "quellix/ui/msg_wnd.h"

#include "device_command_steps.h"

#include <string>

namespace quellix::app {

using device::DeviceKind;

namespace {

using Session = device::DeviceSession;
using Stop = platform::Event;

} // namespace

// ---------------------------------------------------------------- pad

PadDevicePage::PadDevicePage(CMainWnd& window, ConfigCalls& calls, platform::Clock& clock)
    : window_(window), calls_(calls), clock_(clock) {}

void PadDevicePage::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::string& name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_CLICK && name == "mp_one_profile_default") {
        Reset();
    } else if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT && name == "mp_deng_combo_profile") {
        if (auto* combo = dynamic_cast<dui::CComboUI*>(msg.pSender)) {
            SelectSlot(combo->GetCurSel());
        }
    }
}

bool PadDevicePage::OnMessage(dui::UINT msg, dui::WPARAM, dui::LPARAM) {
    ConfigCalls& calls = calls_;
    const auto refresh = [this](const Result&) { Refresh(DeviceKind::MousePad); };
    switch (msg) {
    case kMsgPadImageChanged:
        edits_.submitBackground(
            DeviceKind::MousePad, "image read",
            [&calls](Session& session, Stop&) {
                calls.readPadImage(session);
                return Result::success();
            },
            refresh);
        return true;
    case kMsgPadResync:
        // The pad's own notice: nobody is waiting, so failures are logged.
        edits_.submitBackground(
            DeviceKind::MousePad, "re-synchronising the record",
            [&calls](Session& session, Stop&) {
                return deviceFirst(config::resyncPadRecord(calls.configs().pad, session),
                                   calls.savePadLighting());
            },
            refresh);
        return true;
    default:
        return false;
    }
}

void PadDevicePage::Refresh(device::DeviceKind kind) {
    if (kind == DeviceKind::MousePad) {
        ShowSlot();
    }
    window_.Page(ui::Feature::Lighting).Refresh(kind);
}

void PadDevicePage::ShowSlot() {
    if (auto* combo = window_.FindControl<dui::CComboUI>("mp_deng_combo_profile")) {
        combo->SelectItem(calls_.configs().pad.activeSlot.load(), false, false);
    }
}

void PadDevicePage::SelectSlot(int n) {
    auto selection = std::make_shared<config::SlotSelection>(config::SlotSelection::OutOfRange);
    ConfigCalls& calls = calls_;
    edits_.submit(
        DeviceKind::MousePad, "slot " + std::to_string(n), "slot",
        [&calls, n, selection](Session& session, Stop&) {
            auto change = config::selectPadSlot(calls.configs().pad, session, n);
            *selection = change.selection;
            return std::move(change.result);
        },
        [this, selection](const Result&) {
            if (*selection == config::SlotSelection::Switched) {
                Refresh(DeviceKind::MousePad);
            } else {
                ShowSlot(); // the pad stayed where it was
            }
        });
}

void PadDevicePage::Reset() {
    if (!resetConfirmed(window_)) {
        return;
    }
    ConfigCalls& calls = calls_;
    platform::Clock& clock = clock_;
    edits_.submit(
        DeviceKind::MousePad, "factory reset", {},
        [&calls, &clock](Session& session, Stop& stop) {
            return config::resetPad(calls.configs().pad, session, clock, stop);
        },
        [this](const Result& result) {
            Refresh(DeviceKind::MousePad);
            if (result) {
                ui::CMsgWnd::MessageBox(window_.GetHWND(), kResetDoneKey);
            }
        });
}

// ---------------------------------------------------------------- keyboard

KeyboardDevicePage::KeyboardDevicePage(CMainWnd& window, ConfigCalls& calls,
                                       std::filesystem::path defaultsDir)
    : window_(window), calls_(calls), defaultsDir_(std::move(defaultsDir)) {}

void KeyboardDevicePage::OnNotify(dui::TNotifyUI&) {}

bool KeyboardDevicePage::OnMessage(dui::UINT msg, dui::WPARAM, dui::LPARAM) {
    ConfigCalls& calls = calls_;
    const auto refresh = [this](const Result&) { Refresh(DeviceKind::Keyboard); };
    switch (msg) {
    case kMsgKeyboardImageChanged:
        edits_.submitBackground(
            DeviceKind::Keyboard, "image read",
            [&calls](Session& session, Stop&) {
                calls.readKeyboardImage(session);
                return Result::success();
            },
            refresh);
        return true;
    case kMsgKeyboardSlotChanged:
        // The keyboard's own notice: nobody is waiting, so failures are logged.
        edits_.submitBackground(
            DeviceKind::Keyboard, "slot re-load",
            [&calls](Session& session, Stop&) {
                return deviceFirst(config::reloadKeyboardSlot(calls.configs().keyboard, session),
                                   calls.saveKeyboardLighting());
            },
            refresh);
        return true;
    case kMsgKeyboardDefaultKeys: {
        // The table goes to the factory defaults folder; an installed,
        // read-only folder keeps the shipped file, which is no failure
        // the user could do anything about: it is logged.
        edits_.submitBackground(
            DeviceKind::Keyboard, "default key table",
            [&calls, folder = defaultsDir_](Session& session, Stop&) {
                auto& keyboard = calls.configs().keyboard;
                Result result = config::readKeyboardDefaultKeys(keyboard, session);
                if (!result) {
                    return result;
                }
                device::KeyBlock keys;
                {
                    std::lock_guard hold(session.lock);
                    keys = keyboard.defaultKeys;
                }
                const int variant = keyboard.variant.load();
                return profiles::writeProfileFile(
                    folder / std::string(config::defaultKeyProfileFile(variant)),
                    profiles::ProfileKind::Keyboard, keys);
            },
            [this](const Result& result) {
                defaultKeys_.note(result);
                // The key page's map follows the factory table just read.
                window_.Page(ui::Feature::KeyAssignment).Refresh(DeviceKind::Keyboard);
            });
        return true;
    }
    default:
        return false;
    }
}

void KeyboardDevicePage::Refresh(device::DeviceKind kind) {
    window_.Page(ui::Feature::Lighting).Refresh(kind);
}

void InstallDevicePages(CMainWnd& window, ConfigCalls& calls, platform::Clock& clock,
                        platform::DesktopSettings& desktop,
                        const std::filesystem::path& defaultsDir) {
    window.SetPage(ui::Feature::PadDevice, std::make_unique<PadDevicePage>(window, calls, clock));
    window.SetPage(ui::Feature::MouseDevice,
                   std::make_unique<MouseDevicePage>(window, calls, desktop, clock));
    window.SetPage(ui::Feature::KeyboardDevice,
                   std::make_unique<KeyboardDevicePage>(window, calls, defaultsDir));
}

} // namespace quellix::app
