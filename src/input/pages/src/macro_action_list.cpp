#include "macro_action_list.h"

#include "quellix/dui/controls.h"
#include "quellix/input/macro_action.h"

namespace quellix::input::pages {

namespace {

constexpr int kItemHeight = 30;
// Kinds below this are the mouse's, shown in the mouse style.
constexpr std::uint8_t kFirstKeyboardKind = action::kModifier;

bool isMove(const MacroAction& a) {
    return a.kind() == action::kMoveHorizontal || a.kind() == action::kMoveVertical;
}

dui::CLabelUI* newLabel(const char* style) {
    auto* label = new dui::CLabelUI;
    if (style != nullptr) {
        label->SetAttribute("style", style);
    }
    return label;
}

} // namespace

ActionList::ActionList(MacroPagesHost& host, std::string prefix)
    : host_(host), prefix_(std::move(prefix)) {}

dui::CListUI* ActionList::List() const {
    return dynamic_cast<dui::CListUI*>(host_.FindControl(prefix_ + "Macro_list"));
}

int ActionList::Count() const {
    const dui::CListUI* list = List();
    return list != nullptr ? list->GetCount() : 0;
}

int ActionList::Selected() const {
    const dui::CListUI* list = List();
    return list != nullptr ? list->GetCurSel() : -1;
}

void ActionList::Select(int index) {
    if (dui::CListUI* list = List()) {
        list->SelectItem(index, false, false);
    }
}

void ActionList::Clear() {
    if (dui::CListUI* list = List()) {
        list->RemoveAll();
    }
}

dui::CControlUI* ActionList::BuildItem(const std::string& line,
                                       std::optional<std::uint32_t> delayLabelMs) {
    auto* item = new dui::CListContainerElementUI;
    item->SetName(prefix_ + "macro_action");
    item->SetFixedHeight(kItemHeight);
    item->SetUserData(line);
    const auto parsed = parseMacroAction(line);
    if (!parsed.ok()) {
        // Kept as the file has it, so that a save writes it back unchanged.
        dui::CLabelUI* text = newLabel("macro_label_text_style");
        text->SetResourceText(false);
        text->SetText(line);
        item->Add(text);
        item->SetToolTip(line);
        return item;
    }
    const MacroAction& a = *parsed;
    dui::CLabelUI* name = newLabel(a.kind() < kFirstKeyboardKind ? "macro_label_mouse_style"
                                                                 : "macro_label_keyboard_style");
    name->SetText(a.label);
    dui::CLabelUI* state = nullptr;
    if (isMove(a)) {
        state = newLabel("macro_label_text_style");
        state->SetResourceText(false);
        state->SetText(std::to_string(a.value));
    } else {
        state = newLabel(a.pressed != 0 ? "macro_label_down_style" : "macro_label_up_style");
    }
    const std::uint32_t delayMs = delayLabelMs.value_or(a.delayMs());
    dui::CLabelUI* delay = newLabel("macro_label_text_style");
    delay->SetResourceText(false);
    delay->SetText(std::to_string(delayMs));
    item->Add(name);
    item->Add(state);
    item->Add(delay);
    item->SetTag(delayMs); // the delay shown, for the tooltip in another language
    item->SetToolTip(ToolTipOf(a, delayMs));
    return item;
}

std::string ActionList::ToolTipOf(const MacroAction& action, std::uint32_t delayMs) const {
    const std::string state =
        isMove(action)
            ? std::to_string(action.value)
            : host_.Translate(action.pressed != 0 ? "macro_key_down_text" : "macro_key_up_text");
    return host_.Translate(action.label) + ", " + state + ", " + std::to_string(delayMs) + " " +
           host_.Translate("unit_ms");
}

void ActionList::Retranslate() {
    dui::CListUI* list = List();
    if (list == nullptr) {
        return;
    }
    for (int i = 0; i < list->GetCount(); ++i) {
        dui::CControlUI* item = list->GetItemAt(i);
        const auto parsed = parseMacroAction(item->GetUserData());
        if (parsed.ok()) {
            item->SetToolTip(ToolTipOf(*parsed, static_cast<std::uint32_t>(item->GetTag())));
        }
    }
}

void ActionList::Insert(int at, const std::string& line,
                        std::optional<std::uint32_t> delayLabelMs) {
    dui::CListUI* list = List();
    if (list == nullptr) {
        return;
    }
    dui::CControlUI* item = BuildItem(line, delayLabelMs);
    if (at < 0 || at >= list->GetCount()) {
        list->Add(item);
    } else {
        list->AddAt(item, at);
    }
}

void ActionList::Replace(int index, const std::string& line,
                         std::optional<std::uint32_t> delayLabelMs) {
    dui::CListUI* list = List();
    if (list == nullptr || index < 0 || index >= list->GetCount()) {
        return;
    }
    const bool selected = list->GetCurSel() == index;
    list->RemoveAt(index);
    list->AddAt(BuildItem(line, delayLabelMs), index);
    if (selected) {
        list->SelectItem(index, false, false);
    }
}

void ActionList::Remove(int index) {
    dui::CListUI* list = List();
    if (list != nullptr && index >= 0 && index < list->GetCount()) {
        list->RemoveAt(index);
    }
}

std::string ActionList::Line(int index) const {
    const dui::CListUI* list = List();
    if (list == nullptr || index < 0 || index >= list->GetCount()) {
        return {};
    }
    return list->GetItemAt(index)->GetUserData();
}

std::vector<std::string> ActionList::Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Count(); ++i) {
        lines.push_back(Line(i));
    }
    return lines;
}

int ActionList::IndexOf(const dui::CControlUI* item) const {
    const dui::CListUI* list = List();
    return list != nullptr && item != nullptr ? list->GetItemIndex(item) : -1;
}

void ActionList::SetInert(bool inert) {
    if (dui::CListUI* list = List()) {
        list->SetMouseEnabled(!inert);
        list->SetMouseChildEnabled(!inert);
        list->SetKeyboardEnabled(!inert);
    }
}

bool ActionList::IsInert() const {
    const dui::CListUI* list = List();
    return list != nullptr && !list->IsMouseChildEnabled();
}

} // namespace quellix::input::pages
