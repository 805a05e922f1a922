#include "quellix/input/capture_page.h"

namespace quellix::input {

namespace {

class CapturePage final : public ui::FeaturePage {
public:
    explicit CapturePage(InputCapture& capture) : capture_(capture) {}
    void OnNotify(dui::TNotifyUI&) override { capture_.disarm(); }

private:
    InputCapture& capture_;
};

} // namespace

std::unique_ptr<ui::FeaturePage> makeCapturePage(InputCapture& capture) {
    return std::make_unique<CapturePage>(capture);
}

} // namespace quellix::input
