// The action side of a macro page: the lock of an edit, recording,
// inserting, opening and editing, moving and deleting actions.

#include "macro_panel.h"

#include "quellix/dui/controls.h"
#include "quellix/platform/ini.h"

#include <array>

namespace quellix::input::pages {

namespace {

// The buttons that open an insert panel, and their panels.
constexpr std::array<std::string_view, 5> kInsertPanels = {"leftkey", "moudlekey", "rightkey",
                                                           "forwardkey", "backkey"};

// The edit whose distance a move inserted by entry 10..13 goes.
constexpr std::array<std::string_view, 4> kMoveEdits = {"mouse_x_left_edit", "mouse_x_right_edit",
                                                        "mouse_y_up_edit", "mouse_y_down_edit"};

// While recording, these would change the list under the recording.
constexpr std::array<std::string_view, 8> kRecordingLocks = {
    "macro_btn_down",   "macro_btn_up",        "macro_btn_uptop",  "macro_btn_downbottom",
    "macro_btn_delete", "macro_btn_deleteall", "macro_btn_cancel", "macro_btn_save"};
constexpr std::array<std::string_view, 5> kRecordingOptions = {
    "macro_keyboard_event", "macro_mouse_click", "macro_mouse_roller", "macro_mouse_move",
    "macro_check_time"};

std::uint8_t buttonBit(CapturedButtonId button) {
    switch (button) {
    case CapturedButtonId::Left:
        return 0x01;
    case CapturedButtonId::Right:
        return 0x02;
    case CapturedButtonId::Middle:
        return 0x04;
    case CapturedButtonId::Back:
        return 0x08;
    case CapturedButtonId::Forward:
        return 0x10;
    }
    return 0;
}

bool isMove(const MacroAction& a) {
    return a.kind() == action::kMoveHorizontal || a.kind() == action::kMoveVertical;
}

} // namespace

// ---------------------------------------------------------------- the lock

void MacroPanel::Lock() {
    if (auto* names = dynamic_cast<dui::CContainerUI*>(Control("MacroName_list"))) {
        names->SetMouseEnabled(false);
        names->SetMouseChildEnabled(false);
        names->SetKeyboardEnabled(false);
    }
    Enable("macro_btn_name_sub", false);
    // Shown even for an emptied list: deleting every action is an edit
    // that is saved or cancelled like any other.
    if (auto* pane = Control("macro_tab_saveorcancel")) {
        pane->SetVisible(true);
    }
}

void MacroPanel::Unlock() {
    if (auto* pane = Control("macro_tab_saveorcancel")) {
        pane->SetVisible(false);
    }
    editor_.ShowNothing();
    if (auto* names = dynamic_cast<dui::CContainerUI*>(Control("MacroName_list"))) {
        names->SetMouseEnabled(true);
        names->SetMouseChildEnabled(true);
        names->SetKeyboardEnabled(true);
    }
    Enable("macro_btn_name_sub", true);
    SetChecked("macro_btn_shubiao", false);
    ShowInsertPanel(false);
}

void MacroPanel::ShowInsertPanel(bool inserts) {
    if (auto* panel = Control("MacroMouseEvent")) {
        panel->SetVisible(inserts);
    }
    if (auto* names = Control("MacroName")) {
        names->SetVisible(!inserts);
    }
}

// ---------------------------------------------------------------- recording

void MacroPanel::ShowRecording(bool on) {
    actions_.SetInert(on);
    for (std::string_view suffix : kRecordingLocks) {
        Enable(suffix, !on);
    }
    for (std::string_view suffix : kRecordingOptions) {
        Enable(suffix, !on);
    }
    if (auto* button = Control("macro_btn_redio")) {
        button->SetText(on ? "macro_btn_stop_redio_text" : "macro_btn_star_redio_text");
    }
    SetChecked("macro_btn_redio", on);
}

void MacroPanel::StartRecording() {
    auto library = Library();
    if (!library || !Current(*library)) {
        SetChecked("macro_btn_redio", false);
        return;
    }
    // The wheel and movement options have nothing to record here: the
    // device's macros play keys, buttons and moves of fixed distance.
    const bool keys = IsChecked("macro_keyboard_event");
    const bool buttons = IsChecked("macro_mouse_click");
    const Outcome<std::uint32_t> armed = host_.ArmRecording(kind_, keys, buttons, *this);
    if (!armed.ok()) {
        SetChecked("macro_btn_redio", false);
        Fail(kCaptureFailedKey, armed.result());
        return;
    }
    recording_ = *armed;
    recorder_.emplace(IsChecked("macro_check_time"));
    Lock();
    editor_.ShowNothing();
    actions_.Select(-1);
    ShowRecording(true);
}

void MacroPanel::StopRecording(bool disarm) {
    if (recording_ && disarm) {
        host_.DisarmRecording(*recording_);
    }
    recording_.reset();
    recorder_.reset();
    ShowRecording(false);
}

void MacroPanel::Recorded(const std::optional<MacroRecorder::Recorded>& recorded) {
    if (!recorded) {
        return;
    }
    const int count = actions_.Count();
    if (recorded->previousDelayMs && count > 0) {
        if (auto before = parseMacroAction(actions_.Line(count - 1)); before.ok()) {
            before->setDelayUnits(delayUnitsOf(*recorded->previousDelayMs));
            actions_.Replace(count - 1, formatMacroAction(*before), recorded->previousDelayMs);
        }
    }
    actions_.Insert(count, formatMacroAction(recorded->action));
}

void MacroPanel::OnCapturedKey(const CapturedKey& key) {
    if (recording_ && recorder_ && key.generation == *recording_) {
        Recorded(recorder_->key(key.evdevCode, key.pressed, key.timeMs));
    }
}

void MacroPanel::OnCapturedButton(const CapturedButton& button) {
    if (recording_ && recorder_ && button.generation == *recording_) {
        Recorded(recorder_->button(buttonBit(button.button), button.pressed, button.timeMs));
    }
}

void MacroPanel::OnCaptureEnded(const CaptureEnded& ended) {
    // The window lost the focus or was hidden: the recording stops with
    // what it has, and the edit stays open.
    if (recording_ && ended.generation == *recording_) {
        StopRecording(false);
    }
}

// ---------------------------------------------------------------- inserts

void MacroPanel::ToggleInsertPanel(std::string_view button) {
    for (std::string_view panel : kInsertPanels) {
        if (button != "macro_inset_" + std::string(panel) + "_btn") {
            continue;
        }
        dui::CControlUI* chosen = Control("macro_inset_" + std::string(panel) + "_tab");
        const bool wasShown = chosen != nullptr && chosen->IsOwnVisible();
        for (std::string_view other : kInsertPanels) {
            if (auto* tab = Control("macro_inset_" + std::string(other) + "_tab")) {
                tab->SetVisible(false);
            }
        }
        if (chosen != nullptr && !wasShown) {
            chosen->SetVisible(true);
        }
        return;
    }
}

void MacroPanel::InsertMouseAction(std::size_t entry) {
    if (recording_ || current_.empty()) {
        return;
    }
    std::uint8_t distance = 0;
    if (entry >= kFirstMoveEntry) {
        if (auto* edit = Control(kMoveEdits[entry - kFirstMoveEntry])) {
            distance =
                static_cast<std::uint8_t>(clampDistance(platform::leadingInteger(edit->GetText())));
        }
    }
    const std::string line = formatMacroAction(insertedMouseAction(entry, distance));
    const int selected = actions_.Selected();
    const bool wasEmpty = actions_.Count() == 0;
    // Before the selected action, which stays selected; at the top when
    // nothing is selected.
    actions_.Insert(selected >= 0 ? selected : 0, line);
    if (selected >= 0) {
        actions_.Select(selected + 1);
    } else if (wasEmpty) {
        actions_.Select(0);
    }
    Lock();
}

// ---------------------------------------------------------------- the editor

void MacroPanel::OpenAction(int index) {
    if (recording_ || index < 0 || index >= actions_.Count()) {
        return;
    }
    Lock();
    const auto action = parseMacroAction(actions_.Line(index));
    if (action.ok()) {
        editor_.Show(*action);
    } else {
        editor_.ShowNothing(); // kept as the file has it, not editable
    }
}

void MacroPanel::EditSelected(const std::function<MacroAction(MacroAction)>& edit) {
    const int index = actions_.Selected();
    if (recording_ || index < 0) {
        return;
    }
    auto action = parseMacroAction(actions_.Line(index));
    if (!action.ok()) {
        return;
    }
    const MacroAction edited = edit(std::move(*action));
    actions_.Replace(index, formatMacroAction(edited));
    if (edited.kind() < action::kModifier) {
        editor_.ShowMove(isMove(edited) ? std::optional(edited.value) : std::nullopt);
    }
    Lock();
}

void MacroPanel::DelayTyped(dui::CControlUI& edit) {
    const int typed = platform::leadingInteger(edit.GetText());
    const int units = clampDelayUnits(typed);
    if (units != typed) {
        edit.SetText(std::to_string(units));
    }
    EditSelected([units](MacroAction a) {
        a.setDelayUnits(static_cast<std::uint16_t>(units));
        return a;
    });
}

void MacroPanel::DistanceTyped(dui::CControlUI& edit) {
    const int typed = platform::leadingInteger(edit.GetText());
    const int distance = clampDistance(typed);
    if (distance != typed) {
        edit.SetText(std::to_string(distance));
    }
    EditSelected([distance](MacroAction a) {
        if (isMove(a)) {
            a.value = static_cast<std::uint8_t>(distance);
        }
        return a;
    });
}

// ---------------------------------------------------------------- list edits

void MacroPanel::Move(ActionMove move) {
    const int from = actions_.Selected();
    if (recording_ || from < 0) {
        return;
    }
    const auto to =
        movedTo(static_cast<std::size_t>(from), static_cast<std::size_t>(actions_.Count()), move);
    if (!to) {
        return;
    }
    const std::string line = actions_.Line(from);
    actions_.Remove(from);
    actions_.Insert(static_cast<int>(*to), line);
    actions_.Select(static_cast<int>(*to));
    Lock();
}

void MacroPanel::DeleteAction() {
    const int index = actions_.Selected();
    if (recording_ || index < 0) {
        return;
    }
    actions_.Remove(index);
    editor_.ShowNothing();
    Lock();
}

void MacroPanel::DeleteAllActions() {
    if (recording_ || current_.empty()) {
        return;
    }
    actions_.Clear();
    editor_.ShowNothing();
    Lock();
}

} // namespace quellix::input::pages
