#pragma once
// The macro pages of the mouse and the keyboard as one feature page: the
// macro library, the recording and the action editor of each kind.

#include "quellix/input/pages/macro_pages_host.h"
#include "quellix/ui/feature_page.h"

#include <memory>

namespace quellix::input::pages {

class MacroPanel;

class MacroEditorPage final : public ui::FeaturePage {
public:
    explicit MacroEditorPage(MacroPagesHost& host);
    ~MacroEditorPage() override;

    void OnNotify(dui::TNotifyUI& msg) override;
    // Fills both pages from their libraries.
    void StartUp(ui::StartUpStep step) override;
    // The actions' tooltips (what a screen reader reads for them) are built
    // again in the language now loaded.
    void LanguageChanged() override;

    // An edit is in progress on the kind's page (its save/cancel pane is
    // shown); a recording is one.
    bool Editing(device::DeviceKind kind) const;
    bool Recording(device::DeviceKind kind) const;

private:
    const MacroPanel& PanelOf(device::DeviceKind kind) const;

    std::unique_ptr<MacroPanel> mouse_;
    std::unique_ptr<MacroPanel> keyboard_;
};

} // namespace quellix::input::pages
