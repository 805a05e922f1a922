#pragma once
// What the macro pages (mouse and keyboard) and the pointer-pattern page
// need from the application around them: the window's controls, the key
// pages and sessions (a deleted macro is taken off the keys), the data and
// factory folders, the key page's refresh, device jobs off the UI thread,
// the recording capture, and messages.  The application implements it;
// tests use the application's.  UI thread only.

#include "quellix/config/device_configs.h"
#include "quellix/device/device_kind.h"
#include "quellix/device/device_session.h"
#include "quellix/dui/control.h"
#include "quellix/input/capture.h"
#include "quellix/platform/result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quellix::input::pages {

class MacroPagesHost {
public:
    virtual ~MacroPagesHost() = default;

    virtual dui::CControlUI* FindControl(const std::string& name) = 0;
    // The owner of message boxes and file dialogs.
    virtual dui::HWND Window() = 0;
    // The key pages and factory tables; a kind's session lock guards its part.
    virtual config::DeviceConfigs& Configs() = 0;
    virtual device::DeviceSession& Session(device::DeviceKind kind) = 0;
    // Where the kind's macro library, patterns and key profiles lie.
    virtual std::filesystem::path DataDir(device::DeviceKind kind) = 0;
    // Where the factory pattern files lie.
    virtual std::filesystem::path FactoryDir() = 0;
    // The key page of the kind shows the library again (labels, chooser).
    virtual void RefreshKeyPage(device::DeviceKind kind) = 0;

    // Runs `job` with the kind's session off the UI thread, after the
    // kind's earlier jobs; `done` gets its result on the UI thread (only
    // while the page exists).
    virtual void RunDeviceJob(device::DeviceKind kind,
                              std::function<Result(device::DeviceSession&)> job,
                              std::function<void(Result)> done) = 0;
    // The window's progress indicator around a device job.
    virtual void ShowProgress(bool on) = 0;

    // Arms the window's capture for a recording of the kind's macro page
    // (keys and/or mouse buttons), replacing any earlier arming.  Returns
    // the arming's generation; the listener gets its events until
    // DisarmRecording or until the capture ends by itself.
    virtual Outcome<std::uint32_t> ArmRecording(device::DeviceKind kind, bool keys, bool buttons,
                                                CaptureListener& listener) = 0;
    // Ends that arming; nothing when a later one replaced it.
    virtual void DisarmRecording(std::uint32_t generation) = 0;

    // The failure of a step the user asked for, with its reason.
    virtual void ShowFailure(std::string_view whatKey, const Result& result) = 0;
    // A message by language key, or a text already translated.
    virtual void ShowMessage(std::string_view key) = 0;
    virtual void ShowText(const std::string& text) = 0;
    // A question by language key: true when the user confirmed.
    virtual bool Ask(std::string_view key) = 0;
    // The text of a language key in the current language (the key itself
    // when it has none).
    virtual std::string Translate(std::string_view key) = 0;
};

} // namespace quellix::input::pages
