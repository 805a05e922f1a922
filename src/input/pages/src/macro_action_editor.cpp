#include "macro_action_editor.h"

#include "quellix/dui/container.h"
#include "quellix/dui/list.h"
#include "quellix/input/key_tables.h"
#include "quellix/input/macro_editing.h"

namespace quellix::input::pages {

namespace {

constexpr int kKeyItemHeight = 30;
constexpr std::uint8_t kFirstKeyboardKind = action::kModifier;

} // namespace

ActionEditor::ActionEditor(MacroPagesHost& host, std::string prefix)
    : host_(host), prefix_(std::move(prefix)) {}

dui::CControlUI* ActionEditor::Control(std::string_view suffix) const {
    return host_.FindControl(prefix_ + std::string(suffix));
}

std::optional<std::size_t> ActionEditor::Selection(std::string_view suffix) const {
    const auto* combo = dynamic_cast<const dui::CComboUI*>(Control(suffix));
    if (combo == nullptr || combo->GetCurSel() < 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(combo->GetCurSel());
}

void ActionEditor::SelectQuietly(std::string_view suffix, std::optional<std::size_t> index) {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Control(suffix))) {
        combo->SelectItem(index ? static_cast<int>(*index) : -1, false, false);
    }
}

void ActionEditor::SetPage(Page page) {
    if (auto* tab = dynamic_cast<dui::CTabLayoutUI*>(Control("tab_macro_edit"))) {
        tab->SelectItem(page);
    }
}

void ActionEditor::FillKeyCombo() {
    auto* combo = dynamic_cast<dui::CComboUI*>(Control("macro_combo_keyselect"));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (std::size_t index : macroKeyEntries()) {
        auto* item = new dui::CListLabelElementUI;
        item->SetFixedHeight(kKeyItemHeight);
        item->SetText(keyLanguageKey(keyCodeTable()[index]));
        combo->Add(item);
    }
}

void ActionEditor::ShowNothing() {
    SetPage(kNothing);
}

void ActionEditor::ShowMove(std::optional<std::uint8_t> distance) {
    if (auto* panel = Control("macro_tab_mou_pointer_skewing")) {
        panel->SetVisible(distance.has_value());
    }
    if (auto* edit = Control("macro_edit_mou_pointer_skewing"); edit != nullptr && distance) {
        edit->SetText(std::to_string(*distance));
    }
}

void ActionEditor::Show(const MacroAction& a) {
    const std::string units = std::to_string(a.delayUnits());
    if (a.kind() < kFirstKeyboardKind) {
        SetPage(kMouseAction);
        SelectQuietly("macro_combo_mouselect", mouseEntryOf(a));
        const bool move = a.kind() == action::kMoveHorizontal || a.kind() == action::kMoveVertical;
        ShowMove(move ? std::optional(a.value) : std::nullopt);
        if (auto* delay = Control("_macro_edit_mou_action_delay")) {
            delay->SetText(units);
        }
        return;
    }
    SetPage(kKeyAction);
    SelectQuietly("macro_combo_keyselect", macroKeyEntryOf(a));
    SelectQuietly("macro_combo_upordown", a.pressed != 0 ? 1 : 0);
    if (auto* delay = Control("_macro_edit_ActionDelay")) {
        delay->SetText(units);
    }
}

std::optional<std::size_t> ActionEditor::KeyEntry() const {
    return Selection("macro_combo_keyselect");
}

std::optional<std::size_t> ActionEditor::MouseEntry() const {
    return Selection("macro_combo_mouselect");
}

std::optional<bool> ActionEditor::Pressed() const {
    const auto entry = Selection("macro_combo_upordown");
    return entry ? std::optional(*entry == 1) : std::nullopt;
}

} // namespace quellix::input::pages
