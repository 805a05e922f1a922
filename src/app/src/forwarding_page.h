#pragma once
// The base of the pages the application installs around a feature's page
// and the host it needs from the window: every call of the window's page
// table reaches the feature's page.  A call added to ui::FeaturePage is
// forwarded here once, not in each wrapper (one that was not forwarded
// never reached the pages behind them).

#include "quellix/ui/feature_page.h"

namespace quellix::app {

class ForwardingPage : public ui::FeaturePage {
public:
    void OnNotify(dui::TNotifyUI& msg) override { inner().OnNotify(msg); }
    bool OnMessage(dui::UINT msg, dui::WPARAM wParam, dui::LPARAM lParam) override {
        return inner().OnMessage(msg, wParam, lParam);
    }
    void Refresh(device::DeviceKind kind) override { inner().Refresh(kind); }
    void StartUp(ui::StartUpStep step) override { inner().StartUp(step); }
    void LanguageChanged() override { inner().LanguageChanged(); }

protected:
    // The feature's page.
    virtual ui::FeaturePage& inner() = 0;
};

} // namespace quellix::app
