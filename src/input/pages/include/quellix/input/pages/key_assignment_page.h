#pragma once
// The key pages of the mouse and the keyboard as one feature page: the
// function editor of the selected button or key, the labels of every key,
// the capture of keyboard keys, and the save to device.

#include "quellix/input/pages/key_pages_host.h"
#include "quellix/ui/feature_page.h"

#include <array>
#include <memory>

namespace quellix::input::pages {

class KeyPanel;

class KeyAssignmentPage final : public ui::FeaturePage {
public:
    explicit KeyAssignmentPage(KeyPagesHost& host);
    ~KeyAssignmentPage() override;

    void OnNotify(dui::TNotifyUI& msg) override;
    // The labels, the keyboard's key map and the macro choosers, from the
    // records and the macro library.
    void Refresh(device::DeviceKind kind) override;
    void StartUp(ui::StartUpStep step) override;
    // Labels joined from translations ("LCtrl + A", the reassigned keys'
    // tooltips) are built again.
    void LanguageChanged() override;

    // The edit ends (the function panel was closed, the page left): the
    // capture is released.
    void EndEdit(device::DeviceKind kind);
    // Sends patterns (mouse), macros and the edited key page to the device
    // off the UI thread; refusals and failures are shown.
    void SaveToDevice(device::DeviceKind kind);
    // A save to device is under way for the kind.
    bool Saving(device::DeviceKind kind) const;

private:
    KeyPanel* PanelFor(const std::string& name) const;

    KeyPagesHost& host_;
    std::unique_ptr<KeyPanel> mouse_;
    std::unique_ptr<KeyPanel> keyboard_;
};

} // namespace quellix::input::pages
