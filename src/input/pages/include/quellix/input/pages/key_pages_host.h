#pragma once
// What the key pages need from the application around them: the window's
// controls, the devices' key pages and sessions, the data folders, the
// saves of the current key profile, a way to run a device job off the UI
// thread, and the capture of single keys.  The application implements it;
// tests give their own.

#include "quellix/config/device_configs.h"
#include "quellix/device/device_kind.h"
#include "quellix/device/device_session.h"
#include "quellix/dui/control.h"
#include "quellix/platform/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quellix::input::pages {

// A key pressed or released while a single-key capture is armed.
struct CapturedKeyEvent {
    std::uint16_t evdev = 0;
    bool pressed = false;
};

class KeyPagesHost {
public:
    virtual ~KeyPagesHost() = default;

    virtual dui::CControlUI* FindControl(const std::string& name) = 0;
    // The key pages, factory tables and information blocks; a kind's
    // session lock guards its part.
    virtual config::DeviceConfigs& Configs() = 0;
    virtual device::DeviceSession& Session(device::DeviceKind kind) = 0;
    // Where the kind's macro library and profiles lie.
    virtual std::filesystem::path DataDir(device::DeviceKind kind) = 0;
    // Saves the kind's current key profile (the mouse's device profile, the
    // keyboard's key profile).
    virtual Result SaveKeyProfile(device::DeviceKind kind) = 0;
    // Runs `job` with the kind's session off the UI thread, after the
    // kind's earlier jobs; `done` gets its result on the UI thread.
    virtual void RunDeviceJob(device::DeviceKind kind,
                              std::function<Result(device::DeviceSession&)> job,
                              std::function<void(Result)> done) = 0;
    // The window's progress indicator around a save to device.
    virtual void ShowProgress(bool on) = 0;
    // Arms the capture of single keys for the kind's page, replacing any
    // earlier arming; `onKey` runs on the UI thread for each key until the
    // arming ends.  Returns the arming's number, or why it failed (the page
    // stays as it was).
    virtual Outcome<std::uint64_t>
    ArmKeyCapture(device::DeviceKind kind, std::function<void(const CapturedKeyEvent&)> onKey) = 0;
    // Ends that arming; nothing when a later one replaced it.
    virtual void DisarmKeyCapture(std::uint64_t arming) = 0;
    // Keys the desktop keeps for itself (Super, Alt+Tab) may not reach a
    // capture here: the page says so.
    virtual bool DesktopMayKeepKeys() = 0;
    // The failure of a step the user asked for, with its reason.
    virtual void ShowFailure(std::string_view whatKey, const Result& result) = 0;
    // A message box with a language key, or with a text already translated.
    virtual void ShowMessage(std::string_view key) = 0;
    virtual void ShowText(const std::string& text) = 0;
    // The text of a language key in the current language (the key itself
    // when it has none).
    virtual std::string Translate(std::string_view key) = 0;
};

} // namespace quellix::input::pages
