#pragma once
// The device pages of the pad, the mouse and the keyboard: the window
// messages that re-read a device (2305, 2306, 2561, 2562, 2817, 2818,
// 2819), the mouse page's device settings and the refreshes that show the
// records.  The lighting part of each refresh belongs to the lighting page,
// which the refreshes hand on to.
//
// Every device command here runs on the device's command queue (through
// DeviceEdits), never on the UI thread: a handler queues the command and
// returns, and what shows its outcome (a refresh, the slot shown, a
// failure) runs when the result is back.  The controls a user moves show
// the new value at once.

#include "quellix/app/config_calls.h"
#include "quellix/app/device_edits.h"
#include "quellix/app/main_wnd.h"
#include "quellix/platform/clock.h"
#include "quellix/platform/desktop_settings.h"
#include "quellix/platform/reason_log.h"
#include "quellix/ui/feature_page.h"

#include <filesystem>
#include <memory>

namespace quellix::app {

class PadDevicePage final : public ui::FeaturePage {
public:
    PadDevicePage(CMainWnd& window, ConfigCalls& calls, platform::Clock& clock);
    void OnNotify(dui::TNotifyUI& msg) override;
    bool OnMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
    void Refresh(device::DeviceKind kind) override;

    // The slot combo's selection: switches the pad's active slot.
    void SelectSlot(int n);
    // "mp_one_profile_default": once the user confirms, the factory reset,
    // a second's pause, the image read again; the page then shows the slot
    // the pad reports and says the reset is done.
    void Reset();

private:
    // The slot combo shows the slot the pad last reported.
    void ShowSlot();

    CMainWnd& window_;
    ConfigCalls& calls_;
    platform::Clock& clock_;
    DeviceEdits edits_{window_, "pad notice"};
};

class MouseDevicePage final : public ui::FeaturePage {
public:
    // `desktop` takes the pointer speed and wheel lines; the reset's pause
    // passes on `clock`.
    MouseDevicePage(CMainWnd& window, ConfigCalls& calls, platform::DesktopSettings& desktop,
                    platform::Clock& clock = platform::systemClock());
    void OnNotify(dui::TNotifyUI& msg) override;
    bool OnMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
    void Refresh(device::DeviceKind kind) override;

private:
    void RefreshDevice();
    void RefreshControls();
    // The slot buttons show the slot the record belongs to, where the
    // writes go.
    void ShowSlot();
    void SelectSlot(int n);
    void DpiReleased(int stage, int value);
    void DpiMoved(int stage, int value);
    void ReportRateChosen(int rate);
    void PickDpiColour(int stage, dui::CControlUI& button);
    void PointerSpeedChanged(int value);
    // The wheel speed edit's buttons and edits.
    void WheelSpeedStep(int delta);
    void WheelSpeedTyped();
    void WheelSpeedLeft();
    void ApplyWheelSpeed(int lines);
    // Both mouse profiles after a speed edit.
    void SaveSpeeds();
    // Queues saves of the mouse's profiles (`what` names them, and saves
    // of the same files that have not started yet are one).
    void QueueSave(std::string what, bool lighting, bool device);
    void Reset();

    CMainWnd& window_;
    ConfigCalls& calls_;
    platform::DesktopSettings& desktop_;
    platform::Clock& clock_;
    DeviceEdits edits_{window_, "mouse notice"};
};

class KeyboardDevicePage final : public ui::FeaturePage {
public:
    // `defaultsDir`, the factory defaults folder, receives the default key
    // profile message 2819 writes (an installed, read-only folder keeps the
    // shipped file and the write is logged as failed).
    KeyboardDevicePage(CMainWnd& window, ConfigCalls& calls, std::filesystem::path defaultsDir);
    void OnNotify(dui::TNotifyUI& msg) override;
    bool OnMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam) override;
    void Refresh(device::DeviceKind kind) override;

private:
    CMainWnd& window_;
    ConfigCalls& calls_;
    std::filesystem::path defaultsDir_;
    DeviceEdits edits_{window_, "keyboard notice"};
    platform::ReasonLog defaultKeys_{"default key table"};
};

// Installs the three pages on the window (before Create, or on the UI
// thread).
void InstallDevicePages(CMainWnd& window, ConfigCalls& calls, platform::Clock& clock,
                        platform::DesktopSettings& desktop,
                        const std::filesystem::path& defaultsDir);

// The wheel speed range of "ms_gunlun_speed_edit".
inline constexpr int kMinWheelSpeed = 1;
inline constexpr int kMaxWheelSpeed = 100;
// Reset values: pointer slider 5 (speed 10 on the desktop), 3 wheel lines.
inline constexpr int kResetPointerSlider = 5;
inline constexpr int kResetPointerSpeed = 10;
inline constexpr int kResetWheelLines = 3;
// The tooltip key the wheel speed edit shows where the desktop has no
// wheel-lines setting, and the hint below it that says so on the page.
inline constexpr const char* kWheelUnsupportedTip = "ms_gunlun_speed_unsupported";
inline constexpr const char* kWheelHint = "ms_gunlun_speed_hint";
// The question a factory reset asks first, and what it says when done.
inline constexpr const char* kResetConfirmKey = "message_reset_confirm";
inline constexpr const char* kResetDoneKey = "message_reset_done";

} // namespace quellix::app
