#include "macro_panel.h"

#include "file_choice.h"
#include "key_labels.h"

#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/input/macro_references.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/ini.h"

#include <array>
#include <mutex>

namespace quellix::input::pages {

namespace {

using device::DeviceKind;

constexpr int kNameItemHeight = 30;
constexpr const char* kMacroExtension = "mac";

// The controls that only mean something while the library has a macro.
constexpr std::array kEditingControls = {
    "macro_btn_save",          "macro_btn_down",       "macro_btn_up",         "macro_btn_uptop",
    "macro_btn_downbottom",    "macro_btn_delete",     "macro_btn_deleteall",  "macro_btn_cancel",
    "macro_btn_redio",         "macro_check_time",     "macro_keyboard_event", "macro_mouse_click",
    "macro_mouse_roller",      "macro_mouse_move",     "macro_btn_name_sub",   "macro_btn_export",
    "macro_btn_savemacroname", "macro_edit_macroname", "macro_btn_shubiao",
};

// Insert buttons and the mouse-action entries they add.
struct InsertButton {
    std::string_view suffix;
    std::size_t entry;
};
constexpr std::array kInsertButtons = {
    InsertButton{"macro_inset_leftkeydown_btn", 0},
    InsertButton{"macro_inset_leftkeyup_btn", 1},
    InsertButton{"macro_inset_rightkeydown_btn", 2},
    InsertButton{"macro_inset_rightkeyup_btn", 3},
    InsertButton{"macro_inset_moudlekeydown_btn", 4},
    InsertButton{"macro_inset_moudlekeyup_btn", 5},
    InsertButton{"macro_inset_forwardkeydown_btn", 6},
    InsertButton{"macro_inset_forwardkeyup_btn", 7},
    InsertButton{"macro_inset_backkeydown_btn", 8},
    InsertButton{"macro_inset_backkeyup_btn", 9},
    InsertButton{"macro_inset_moveleftkey_btn", 10},
    InsertButton{"macro_inset_moverightkey_btn", 11},
    InsertButton{"macro_inset_moveupkey_btn", 12},
    InsertButton{"macro_inset_movedownkey_btn", 13},
};

} // namespace

MacroPanel::MacroPanel(DeviceKind kind, MacroPagesHost& host)
    : kind_(kind), host_(host), prefix_(kind == DeviceKind::Mouse ? "ms_" : "kb_"),
      actions_(host, prefix_), editor_(host, prefix_) {}

MacroPanel::~MacroPanel() {
    // The capture must not call a page that is gone.
    if (recording_) {
        host_.DisarmRecording(*recording_);
    }
}

// ---------------------------------------------------------------- routing

bool MacroPanel::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr || !msg.pSender->GetName().starts_with(prefix_)) {
        return false;
    }
    const std::string suffix = msg.pSender->GetName().substr(prefix_.size());
    const std::string& type = msg.sType;
    if (type == "click") {
        if (suffix == "macro_btn_name_add") {
            Add();
        } else if (suffix == "macro_btn_name_sub") {
            Delete();
        } else if (suffix == "macro_btn_savemacroname") {
            Rename();
        } else if (suffix == "macro_btn_up") {
            Move(ActionMove::Up);
        } else if (suffix == "macro_btn_down") {
            Move(ActionMove::Down);
        } else if (suffix == "macro_btn_uptop") {
            Move(ActionMove::Top);
        } else if (suffix == "macro_btn_downbottom") {
            Move(ActionMove::Bottom);
        } else if (suffix == "macro_btn_delete") {
            DeleteAction();
        } else if (suffix == "macro_btn_deleteall") {
            DeleteAllActions();
        } else if (suffix == "macro_btn_save") {
            Save();
        } else if (suffix == "macro_btn_cancel") {
            Cancel();
        } else if (suffix == "macro_btn_import") {
            Import();
        } else if (suffix == "macro_btn_export") {
            Export();
        } else if (suffix.starts_with("macro_inset_")) {
            for (const InsertButton& button : kInsertButtons) {
                if (suffix == button.suffix) {
                    InsertMouseAction(button.entry);
                    return true;
                }
            }
            ToggleInsertPanel(suffix);
        } else {
            return false; // the record and insert-panel options act on their selection
        }
        return true;
    }
    if (type == "selectchanged") {
        auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender);
        if (option == nullptr) {
            return false;
        }
        if (suffix == "macro_btn_redio") {
            if (option->IsSelected()) {
                StartRecording();
            } else if (recording_) {
                StopRecording(true);
            }
            return true;
        }
        if (suffix == "macro_btn_shubiao") {
            ShowInsertPanel(option->IsSelected());
            return true;
        }
        return false;
    }
    if (type == "itemselect") {
        const int index = static_cast<int>(msg.wParam);
        if (suffix == "MacroName_list") {
            NameChosen(index);
        } else if (suffix == "Macro_list") {
            OpenAction(index); // a key moved the selection: the editor follows
        } else if (suffix == "macro_combo_keyselect") {
            if (const auto entry = editor_.KeyEntry()) {
                EditSelected([&](MacroAction a) { return withKeyEntry(std::move(a), *entry); });
            }
        } else if (suffix == "macro_combo_mouselect") {
            if (const auto entry = editor_.MouseEntry()) {
                EditSelected([&](MacroAction a) { return withMouseEntry(std::move(a), *entry); });
            }
        } else if (suffix == "macro_combo_upordown") {
            if (const auto pressed = editor_.Pressed()) {
                EditSelected([&](MacroAction a) { return withPressed(std::move(a), *pressed); });
            }
        } else {
            return false;
        }
        return true;
    }
    if (type == "itemclick" && suffix == "macro_action") {
        OpenAction(actions_.IndexOf(msg.pSender));
        return true;
    }
    if (type == "textchanged") {
        if (suffix == "_macro_edit_ActionDelay" || suffix == "_macro_edit_mou_action_delay") {
            DelayTyped(*msg.pSender);
        } else if (suffix == "macro_edit_mou_pointer_skewing") {
            DistanceTyped(*msg.pSender);
        } else if (suffix == "mouse_x_left_edit" || suffix == "mouse_x_right_edit" ||
                   suffix == "mouse_y_up_edit" || suffix == "mouse_y_down_edit") {
            const int typed = platform::leadingInteger(msg.pSender->GetText());
            if (const int clamped = clampDistance(typed); clamped != typed) {
                msg.pSender->SetText(std::to_string(clamped));
            }
        } else {
            return false;
        }
        return true;
    }
    if (type == "killfocus" && suffix == "macro_edit_macroname") {
        Rename();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- helpers

dui::CControlUI* MacroPanel::Control(std::string_view suffix) const {
    return host_.FindControl(Name(suffix));
}

bool MacroPanel::IsChecked(std::string_view suffix) const {
    const auto* option = dynamic_cast<const dui::COptionUI*>(Control(suffix));
    return option != nullptr && option->IsSelected();
}

void MacroPanel::SetChecked(std::string_view suffix, bool on) {
    if (auto* option = dynamic_cast<dui::COptionUI*>(Control(suffix))) {
        option->Selected(on, false);
    }
}

void MacroPanel::Enable(std::string_view suffix, bool on) {
    if (dui::CControlUI* control = Control(suffix)) {
        control->SetEnabled(on);
    }
}

void MacroPanel::Fail(std::string_view whatKey, const Result& result) {
    if (result.ok()) {
        return;
    }
    if (quiet_) {
        platform::debugOutput(prefix_ + "macros: " + std::string(whatKey) + ": " +
                              result.describe());
        return;
    }
    host_.ShowFailure(whatKey, result);
}

bool MacroPanel::Editing() const {
    const dui::CControlUI* pane = Control("macro_tab_saveorcancel");
    return pane != nullptr && pane->IsOwnVisible();
}

void MacroPanel::SetEditingEnabled(bool on) {
    for (const char* suffix : kEditingControls) {
        Enable(suffix, on);
    }
    if (!on) {
        // Mouse actions are inserted into a macro: the names come back.
        SetChecked("macro_btn_shubiao", false);
        ShowInsertPanel(false);
    }
}

// ---------------------------------------------------------------- library

std::optional<MacroLibrary> MacroPanel::Library() {
    MacroLibrary library(kind_, host_.DataDir(kind_));
    if (const Result loaded = library.load(); !loaded.ok()) {
        Fail("message_macro_read_failed", loaded);
        return std::nullopt;
    }
    return library;
}

std::optional<int> MacroPanel::Current(const MacroLibrary& library) const {
    if (current_.empty()) {
        return std::nullopt;
    }
    return library.find(current_);
}

void MacroPanel::FillNames(const MacroLibrary& library) {
    auto* list = dynamic_cast<dui::CListUI*>(Control("MacroName_list"));
    if (list == nullptr) {
        return;
    }
    list->RemoveAll();
    for (const std::string& name : library.names()) {
        auto* item = new dui::CListLabelElementUI;
        item->SetFixedHeight(kNameItemHeight);
        item->SetAttribute("style", "listex_item_style");
        // A name is shown as it is, never taken for a language key.
        item->SetResourceText(false);
        item->SetText(name);
        item->SetUserData(name);
        list->Add(item);
    }
}

void MacroPanel::SelectName(int index) {
    if (auto* list = dynamic_cast<dui::CListUI*>(Control("MacroName_list"))) {
        list->SelectItem(index, false, false);
    }
}

void MacroPanel::StartUp() {
    quiet_ = true;
    actions_.Clear();
    editor_.FillKeyCombo();
    editor_.ShowNothing();
    if (auto library = Library()) {
        FillNames(*library);
        SetEditingEnabled(library->count() > 0);
        if (library->count() > 0) {
            Load(library->count() - 1);
        }
    } else {
        SetEditingEnabled(false);
    }
    quiet_ = false;
}

void MacroPanel::Load(int index) {
    auto library = Library();
    if (!library || index < 0 || index >= library->count()) {
        return;
    }
    const std::string& name = library->names()[static_cast<std::size_t>(index)];
    current_ = name;
    SelectName(index);
    actions_.Clear();
    editor_.ShowNothing();
    if (auto* edit = Control("macro_edit_macroname")) {
        edit->SetText(name);
    }
    const auto file = library->readMacro(index);
    if (!file.ok()) {
        // The actions cannot be shown; the macro is there all the same.
        Fail("message_macro_read_failed", file.result());
        return;
    }
    for (const std::string& line : file->actions) {
        actions_.Insert(actions_.Count(), line);
    }
}

void MacroPanel::NameChosen(int index) {
    auto library = Library();
    if (!library) {
        return;
    }
    const auto current = Current(*library);
    if (current && *current == index) {
        return;
    }
    if (Editing()) {
        // The mouse page asks whether to drop the edit; the keyboard page
        // asks for a save or cancel first.
        const bool drop = IsMouse() && !recording_ && host_.Ask("message_text_4");
        if (!IsMouse()) {
            host_.ShowMessage("message_text_3");
        }
        if (!drop) {
            SelectName(current.value_or(-1));
            return;
        }
        Unlock();
    }
    Load(index);
}

void MacroPanel::Add() {
    if (Editing()) {
        host_.ShowMessage("message_text_3");
        return;
    }
    auto library = Library();
    if (!library) {
        return;
    }
    const Outcome<int> added = library->add();
    if (!added.ok()) {
        if (added.result() == Status::TooLarge) {
            host_.ShowText(withNumber(host_.Translate("message_text_17"), kMaxMacros));
        } else {
            Fail("message_macro_failed", added.result());
        }
        return;
    }
    FillNames(*library);
    SetEditingEnabled(true);
    Load(*added);
    host_.RefreshKeyPage(kind_);
}

bool MacroPanel::TakeKeysOffMacro(int index) {
    bool used = false;
    KeyBlock defaults{};
    {
        std::lock_guard hold(host_.Session(kind_).lock);
        auto& configs = host_.Configs();
        auto& pages = IsMouse() ? configs.mouse.keyPages : configs.keyboard.keyPages;
        for (const KeyBlock& page : pages) {
            used = used || referencesMacro(page, editableSlots(kind_), index);
        }
        defaults = IsMouse() ? configs.mouse.defaultKeys : configs.keyboard.defaultKeys;
    }
    used = used || profilesReferenceMacro(kind_, host_.DataDir(kind_), index);
    if (used && !host_.Ask("message_text_2")) {
        return false;
    }
    if (!host_.Ask("message_text_4")) {
        return false;
    }
    auto library = Library();
    if (!library) {
        return false;
    }
    if (const Result removed = library->remove(index); !removed.ok()) {
        Fail("message_macro_failed", removed);
        return false;
    }
    {
        std::lock_guard hold(host_.Session(kind_).lock);
        auto& configs = host_.Configs();
        auto& pages = IsMouse() ? configs.mouse.keyPages : configs.keyboard.keyPages;
        for (KeyBlock& page : pages) {
            fixMacroReferences(page, defaults, editableSlots(kind_), index);
        }
    }
    Fail("message_save_failed",
         fixMacroReferencesInProfiles(kind_, host_.DataDir(kind_), defaults, index));
    return true;
}

void MacroPanel::Delete() {
    auto library = Library();
    if (!library) {
        return;
    }
    const auto index = Current(*library);
    if (!index) {
        return;
    }
    if (Editing()) {
        host_.ShowMessage("message_text_3");
        return;
    }
    if (!TakeKeysOffMacro(*index)) {
        return;
    }
    library = Library();
    current_.clear();
    actions_.Clear();
    if (library) {
        FillNames(*library);
        SetEditingEnabled(library->count() > 0);
        if (library->count() > 0) {
            Load(0);
        } else if (auto* edit = Control("macro_edit_macroname")) {
            edit->SetText("");
        }
    }
    host_.RefreshKeyPage(kind_);
}

void MacroPanel::Rename() {
    if (renaming_) {
        return; // a message box of this rename moved the focus
    }
    renaming_ = true;
    auto* edit = Control("macro_edit_macroname");
    auto library = Library();
    const auto index = library ? Current(*library) : std::nullopt;
    if (edit == nullptr || !index) {
        renaming_ = false;
        return;
    }
    const std::string wanted = edit->GetText();
    const auto restore = [&] { edit->SetText(current_); };
    const auto other = library->find(wanted);
    if (other && *other == *index) {
        restore(); // the same name, perhaps in other letter case: nothing changes
    } else if (other) {
        host_.ShowMessage("message_text_5");
        restore();
    } else if (const Result renamed = library->rename(*index, wanted, actions_.Lines());
               !renamed.ok()) {
        Fail("message_macro_rename_failed", renamed);
        restore();
    } else {
        current_ = wanted;
        FillNames(*library);
        SelectName(*index);
        host_.RefreshKeyPage(kind_);
    }
    renaming_ = false;
}

void MacroPanel::Save() {
    auto library = Library();
    if (!library) {
        return;
    }
    // A save that fails keeps the edit, so that nothing is lost.
    const auto index = Current(*library);
    if (!index) {
        Fail("message_macro_failed",
             Result::failure(Status::BadArgument,
                             "the library no longer has the macro '" + current_ + "'"));
        return;
    }
    if (const Result saved = library->save(*index, actions_.Lines()); !saved.ok()) {
        Fail("message_macro_failed", saved);
        return;
    }
    Unlock();
}

void MacroPanel::Cancel() {
    Unlock();
    actions_.Clear();
    if (auto library = Library()) {
        if (const auto index = Current(*library)) {
            Load(*index);
        }
    }
}

void MacroPanel::Import() {
    auto library = Library();
    if (!library || (library->count() > 0 && !Current(*library))) {
        return;
    }
    if (Editing()) {
        host_.ShowMessage("message_text_3");
        return;
    }
    const auto source = chooseFile(host_.Window(), false, kMacroExtension, host_.DataDir(kind_));
    if (!source) {
        return;
    }
    const Outcome<int> imported = library->importFile(*source);
    if (!imported.ok()) {
        if (imported.result() == Status::TooLarge) {
            host_.ShowText(withNumber(host_.Translate("message_text_17"), kMaxMacros));
        } else {
            Fail("message_macro_import_failed", imported.result());
        }
        return;
    }
    FillNames(*library);
    SetEditingEnabled(true);
    Load(*imported);
    host_.RefreshKeyPage(kind_);
}

void MacroPanel::Export() {
    auto library = Library();
    const auto index = library ? Current(*library) : std::nullopt;
    if (!index) {
        return;
    }
    const auto target = chooseFile(host_.Window(), true, kMacroExtension, host_.DataDir(kind_));
    if (!target) {
        return;
    }
    std::error_code error;
    if (std::filesystem::equivalent(*target, library->cataloguePath(), error)) {
        Fail("message_macro_export_failed",
             Result::failure(Status::BadArgument, "that file is the macro catalogue"));
        return;
    }
    Fail("message_macro_export_failed", library->exportFile(*index, *target));
}

} // namespace quellix::input::pages
