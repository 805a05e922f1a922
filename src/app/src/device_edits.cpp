#include "quellix/app/device_edits.h"

#include "quellix/app/main_wnd.h"
#include "quellix/ui/failure_message.h"

#include <utility>

namespace quellix::app {

namespace {

constexpr const char* kDeviceFailed = "message_device_failed";

} // namespace

bool isFileFailure(const Result& result) {
    return result == Status::FileError || result == Status::BadFile;
}

DeviceEdits::DeviceEdits(CMainWnd& window, std::string log)
    : window_(window), shared_(std::make_shared<Shared>(std::move(log))) {}

void DeviceEdits::submit(device::DeviceKind kind, std::string what, std::string key, Run run,
                         Then then) {
    // Decided now: by the time the result arrives the refresh is long over.
    queue(kind, std::move(what), std::move(key), std::move(run), std::move(then),
          window_.Refreshing());
}

void DeviceEdits::submitBackground(device::DeviceKind kind, std::string what, Run run, Then then) {
    queue(kind, std::move(what), {}, std::move(run), std::move(then), true);
}

void DeviceEdits::queue(device::DeviceKind kind, std::string what, std::string key, Run run,
                        Then then, bool quiet) {
    auto done = [weak = std::weak_ptr<Shared>(shared_), window = &window_, quiet,
                 then = std::move(then)](const Result& result) {
        const auto shared = weak.lock();
        if (!shared) {
            return;
        }
        if (!result.ok() && !isFileFailure(result)) {
            if (quiet) {
                shared->quiet.note(result);
            } else {
                ui::ShowFailure(window->GetHWND(), kDeviceFailed, result);
            }
        }
        if (then) {
            then(result);
        }
    };
    window_.Commands(kind).submit(
        {std::move(what), std::move(key), std::move(run), std::move(done)});
}

} // namespace quellix::app
