#pragma once
// Failures the user has to hear about but should not hear about at every
// retry: profile and settings saves that fail because the folder is
// read-only, the disk is full or the home folder cannot be written.  Every
// edit and every connection saves again, so the same cause would otherwise
// put a box in front of the user again and again.
//
// Each cause (the status and the system's error number; the file named in
// the detail does not make a new cause) is shown once with its reason; a
// success lets every cause be shown again when it comes back.  Every change
// of reason is written to the debug output as well.
//
// UI thread only: workers hand their results to `tellFromAnyThread`.

#include "quellix/dui/types.h"
#include "quellix/platform/reason_log.h"
#include "quellix/platform/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace quellix::ui {

class FailureNotice {
public:
    // `whatKey`: the language key of what failed ("message_save_failed");
    // `parent` gives the window the boxes open over (looked up when shown).
    FailureNotice(std::string whatKey, std::function<dui::HWND()> parent);

    // Shows a failure whose cause was not shown since the last success; true
    // when a box was asked for.  A success clears the shown causes.
    bool tell(const Result& result);

    // The same, from any thread: handed to the UI thread (the notice must
    // outlive what it posted, or be reached through `forAnyThread`).
    std::function<void(const Result&)> forAnyThread();

private:
    static std::uint32_t causeOf(const Result& result);

    std::string whatKey_;
    std::function<dui::HWND()> parent_;
    platform::ReasonLog log_;
    std::set<std::uint32_t> shown_;
    // Posted tasks find the notice through this (gone with the notice).
    std::shared_ptr<FailureNotice*> self_ = std::make_shared<FailureNotice*>(this);
};

} // namespace quellix::ui
