#include "quellix/ui/failure_notice.h"

#include "quellix/dui/window.h"
#include "quellix/ui/failure_message.h"

#include <utility>

namespace quellix::ui {

FailureNotice::FailureNotice(std::string whatKey, std::function<dui::HWND()> parent)
    : whatKey_(std::move(whatKey)), parent_(std::move(parent)), log_("save") {}

std::uint32_t FailureNotice::causeOf(const Result& result) {
    return static_cast<std::uint32_t>(result.status()) << 24 |
           (static_cast<std::uint32_t>(result.errorNumber()) & 0xFFFFFFu);
}

bool FailureNotice::tell(const Result& result) {
    log_.note(result);
    if (result.ok()) {
        shown_.clear();
        return false;
    }
    if (!shown_.insert(causeOf(result)).second) {
        return false;
    }
    // Not waiting: the failure may come from inside a step that must go on.
    ShowFailure(parent_ ? parent_() : dui::kNullWindow, whatKey_, result, false);
    return true;
}

std::function<void(const Result&)> FailureNotice::forAnyThread() {
    return [weak = std::weak_ptr<FailureNotice*>(self_)](const Result& result) {
        // Successes are frequent and change nothing while nothing was shown;
        // the UI thread still hears them, so a cause can be shown again.
        dui::PostTask([weak, result] {
            if (const auto self = weak.lock()) {
                (*self)->tell(result);
            }
        });
    };
}

} // namespace quellix::ui
