#pragma once
// What the lighting pages need from the application around them: the
// window's controls, the records and sessions of the three devices, the
// lighting engine's state, the saves into the current profiles and the
// flags the main window keeps.  The application implements it; tests may
// give their own.

#include "quellix/config/device_configs.h"
#include "quellix/device/device_kind.h"
#include "quellix/device/device_session.h"
#include "quellix/dui/control.h"
#include "quellix/lighting/state.h"
#include "quellix/platform/shared_bytes.h"

#include <functional>
#include <span>
#include <string>

namespace quellix::lighting::pages {

// The profile files a lighting edit saves into.
enum class Save : std::uint8_t {
    PadLighting,
    MouseLighting,
    MouseDevice,
    KeyboardLighting,
};

class LightingHost {
public:
    virtual ~LightingHost() = default;

    virtual dui::CControlUI* FindControl(const std::string& name) = 0;
    virtual config::DeviceConfigs& Configs() = 0;
    virtual device::DeviceSession& Session(device::DeviceKind kind) = 0;
    virtual LightingState& Engine() = 0;
    // The synchronised-lighting record (mode .. blue, 8 bytes).
    virtual std::span<platform::SharedByte> SyncRecord() = 0;
    // The kind's lighting was edited: the main window's timer hands the
    // device back to its own animation.
    virtual void MarkChanged(device::DeviceKind kind) = 0;
    // Drops an edit mark the timer has not seen yet.
    virtual void ForgetChanged(device::DeviceKind kind) = 0;
    // Wakes the synchronised worker after sessions were synchronised.
    virtual void SyncActivated() = 0;
    // Device work and saves never run on the UI thread: the host queues
    // them on the kind's command queue, after what the page queued before,
    // and shows a failure with its reason once the step is done (a failure
    // met while a refresh sets the controls is nobody's edit and is only
    // logged).
    //
    // Saves into the profile the family selects.  Saves of one file that
    // have not started yet are one save.
    virtual void Save(Save what) = 0;
    // Runs a device step the user caused (`what` names it in the trace).
    // Steps with the same non-empty `key` that have not started yet are
    // replaced by the newest.
    using DeviceStep = std::function<Result(device::DeviceSession& session)>;
    virtual void RunOnDevice(device::DeviceKind kind, std::string what, std::string key,
                             DeviceStep step) = 0;
};

} // namespace quellix::lighting::pages
