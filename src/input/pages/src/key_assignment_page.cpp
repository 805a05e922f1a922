#include "quellix/input/pages/key_assignment_page.h"

#include "key_panel.h"

namespace quellix::input::pages {

using device::DeviceKind;

KeyAssignmentPage::KeyAssignmentPage(KeyPagesHost& host)
    : host_(host), mouse_(std::make_unique<KeyPanel>(DeviceKind::Mouse, host)),
      keyboard_(std::make_unique<KeyPanel>(DeviceKind::Keyboard, host)) {}

KeyAssignmentPage::~KeyAssignmentPage() = default;

KeyPanel* KeyAssignmentPage::PanelFor(const std::string& name) const {
    if (name.starts_with(mouse_->prefix())) {
        return mouse_.get();
    }
    if (name.starts_with(keyboard_->prefix())) {
        return keyboard_.get();
    }
    return nullptr;
}

void KeyAssignmentPage::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    if (KeyPanel* panel = PanelFor(msg.pSender->GetName())) {
        panel->OnNotify(msg);
    }
}

void KeyAssignmentPage::Refresh(DeviceKind kind) {
    if (kind == DeviceKind::Mouse) {
        mouse_->Refresh();
    } else if (kind == DeviceKind::Keyboard) {
        keyboard_->Refresh();
    }
}

void KeyAssignmentPage::StartUp(ui::StartUpStep step) {
    if (step == ui::StartUpStep::Remembered) {
        mouse_->Refresh();
        keyboard_->Refresh();
    }
}

void KeyAssignmentPage::LanguageChanged() {
    mouse_->LanguageChanged();
    keyboard_->LanguageChanged();
}

void KeyAssignmentPage::EndEdit(DeviceKind kind) {
    (kind == DeviceKind::Mouse ? mouse_ : keyboard_)->EndEdit();
}

void KeyAssignmentPage::SaveToDevice(DeviceKind kind) {
    (kind == DeviceKind::Mouse ? mouse_ : keyboard_)->SaveToDevice();
}

bool KeyAssignmentPage::Saving(DeviceKind kind) const {
    return (kind == DeviceKind::Mouse ? mouse_ : keyboard_)->Saving();
}

} // namespace quellix::input::pages
