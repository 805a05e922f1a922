#include "quellix/input/pages/macro_editor_page.h"

#include "macro_panel.h"

namespace quellix::input::pages {

using device::DeviceKind;

MacroEditorPage::MacroEditorPage(MacroPagesHost& host)
    : mouse_(std::make_unique<MacroPanel>(DeviceKind::Mouse, host)),
      keyboard_(std::make_unique<MacroPanel>(DeviceKind::Keyboard, host)) {}

MacroEditorPage::~MacroEditorPage() = default;

void MacroEditorPage::OnNotify(dui::TNotifyUI& msg) {
    if (!mouse_->OnNotify(msg)) {
        keyboard_->OnNotify(msg);
    }
}

void MacroEditorPage::StartUp(ui::StartUpStep step) {
    if (step == ui::StartUpStep::Remembered) {
        keyboard_->StartUp();
        mouse_->StartUp();
    }
}

void MacroEditorPage::LanguageChanged() {
    keyboard_->LanguageChanged();
    mouse_->LanguageChanged();
}

const MacroPanel& MacroEditorPage::PanelOf(DeviceKind kind) const {
    return kind == DeviceKind::Mouse ? *mouse_ : *keyboard_;
}

bool MacroEditorPage::Editing(DeviceKind kind) const {
    return PanelOf(kind).Editing();
}

bool MacroEditorPage::Recording(DeviceKind kind) const {
    return PanelOf(kind).Recording();
}

} // namespace quellix::input::pages
