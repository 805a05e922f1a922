#pragma once
// The pages' device edits, queued: each runs on its device's command queue
// (device::CommandQueue, which the main window keeps for each kind) after
// whatever was queued before it, never on the UI thread, and its outcome
// comes back to the UI thread.
//
// What becomes of a failure: a device's failure of an edit the user made is
// shown with its reason ("message_device_failed"); one met while a refresh
// set the controls is nobody's edit and is logged once per change of
// reason.  A file's failure (the profile save an edit makes) is not shown
// here: every save tells the window's save notice, which shows each cause
// once.

#include "quellix/device/command_queue.h"
#include "quellix/device/device_kind.h"
#include "quellix/platform/reason_log.h"

#include <functional>
#include <memory>
#include <string>

namespace quellix::app {

class CMainWnd;

// Whether a failure is a file's (a save, a profile) rather than the device's.
bool isFileFailure(const Result& result);

class DeviceEdits {
public:
    using Run = device::CommandQueue::Run;
    // Runs on the UI thread once the edit is done, whatever its result.
    using Then = std::function<void(const Result& result)>;

    // `log` names the debug line of the failures nobody asked for.
    DeviceEdits(CMainWnd& window, std::string log);

    // Queues `run` on the kind's command queue (`what` names it in the
    // trace; a non-empty `key` coalesces it with an edit of the same key
    // that has not started yet).  UI thread.
    void submit(device::DeviceKind kind, std::string what, std::string key, Run run,
                Then then = {});
    // The same for work nobody asked for (a device's own notice): its
    // failures are logged, never shown.
    void submitBackground(device::DeviceKind kind, std::string what, Run run, Then then = {});

private:
    void queue(device::DeviceKind kind, std::string what, std::string key, Run run, Then then,
               bool quiet);

    struct Shared {
        explicit Shared(std::string log) : quiet(std::move(log)) {}
        platform::ReasonLog quiet;
    };

    CMainWnd& window_;
    // What the results find when they arrive; gone with the page that owns
    // these edits, so a result for a page replaced meanwhile is dropped.
    std::shared_ptr<Shared> shared_;
};

} // namespace quellix::app
