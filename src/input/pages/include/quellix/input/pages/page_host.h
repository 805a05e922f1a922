#pragma once
// What every page of this library needs from the application around it:
// the window's controls and messages, the devices' configuration and
// sessions, the data folders, and device jobs off the UI thread.  The key
// pages and the macro pages add their own needs on top.  UI thread only.

#include "quellix/config/device_configs.h"
#include "quellix/device/device_kind.h"
#include "quellix/device/device_session.h"
#include "quellix/dui/control.h"
#include "quellix/platform/result.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quellix::input::pages {

class PageHost {
public:
    virtual ~PageHost() = default;

    virtual dui::CControlUI* FindControl(const std::string& name) = 0;
    // The owner of message boxes and file dialogs.
    virtual dui::HWND Window() = 0;
    // The key pages, factory tables and information blocks; a kind's
    // session lock guards its part.
    virtual config::DeviceConfigs& Configs() = 0;
    virtual device::DeviceSession& Session(device::DeviceKind kind) = 0;
    // Where the kind's macro library, patterns and key profiles lie.
    virtual std::filesystem::path DataDir(device::DeviceKind kind) = 0;

    // Runs `job` with the kind's session off the UI thread, after the
    // kind's earlier jobs; `done` gets its result on the UI thread (only
    // while the page exists).
    virtual void RunDeviceJob(device::DeviceKind kind,
                              std::function<Result(device::DeviceSession&)> job,
                              std::function<void(Result)> done) = 0;
    // The window's progress indicator around a device job.
    virtual void ShowProgress(bool on) = 0;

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
