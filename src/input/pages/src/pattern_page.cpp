#include "quellix/input/pages/pattern_page.h"

#include "control_names.h"
#include "file_choice.h"

#include "quellix/dui/controls.h"
#include "quellix/input/macro_editing.h"
#include "quellix/input/pattern_step.h"
#include "quellix/input/upload.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/ini.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

namespace quellix::input::pages {

namespace {

using device::DeviceKind;

constexpr std::string_view kPatternOption = "ms_gun_op_";
constexpr std::string_view kStepOption = "ms_bullet_op_";
constexpr std::string_view kEditor = "cursor_edit_layout";
constexpr std::string_view kStepIndex = "bullet_select_index";
constexpr std::string_view kXEdit = "ms_cursor_x_eidt";
constexpr std::string_view kYEdit = "ms_cursor_y_eidt";
constexpr std::string_view kDelayEdit = "ms_cursor_delay_eidt";
constexpr std::string_view kXCheck = "ms_cursor_x_check";
constexpr std::string_view kYCheck = "ms_cursor_y_check";
constexpr const char* kPatternExtension = "cur";

std::string option(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

} // namespace

PatternPage::PatternPage(MacroPagesHost& host) : host_(host) {}

dui::CControlUI* PatternPage::Control(std::string_view name) const {
    return host_.FindControl(std::string(name));
}

std::optional<int> PatternPage::Step() const {
    return stepShown_ ? std::optional(step_) : std::nullopt;
}

void PatternPage::Fail(std::string_view whatKey, const Result& result) {
    if (result.ok()) {
        return;
    }
    if (quiet_) {
        platform::debugOutput("pointer patterns: " + std::string(whatKey) + ": " +
                              result.describe());
        return;
    }
    host_.ShowFailure(whatKey, result);
}

std::optional<MacroLibrary> PatternPage::Library() {
    MacroLibrary library(DeviceKind::Mouse, host_.DataDir(DeviceKind::Mouse));
    if (const Result loaded = library.load(); !loaded.ok()) {
        Fail("message_macro_read_failed", loaded);
        return std::nullopt;
    }
    return library;
}

// ---------------------------------------------------------------- routing

void PatternPage::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::string& name = msg.pSender->GetName();
    const std::string& type = msg.sType;
    if (type == "selectchanged") {
        const auto* option = dynamic_cast<const dui::COptionUI*>(msg.pSender);
        if (option == nullptr) {
            return;
        }
        if (const auto pattern = numberAfter(name, kPatternOption)) {
            if (option->IsSelected() && *pattern >= 0 && *pattern < kPatternCount) {
                PatternChosen(*pattern);
            }
        } else if (const auto step = numberAfter(name, kStepOption)) {
            if (option->IsSelected() && *step >= 0 && *step < kPatternSteps) {
                StepChosen(*step);
            }
        } else if (name == kXCheck || name == kYCheck) {
            DirectionChanged(name);
        }
    } else if (type == "click") {
        if (name == "bullet_selected_prev") {
            if (stepShown_ && step_ > 0) {
                ChooseStep(step_ - 1);
            }
        } else if (name == "bullet_selected_next") {
            if (stepShown_ && step_ + 1 < kPatternSteps) {
                ChooseStep(step_ + 1);
            }
        } else if (name == "ms_bulletdate_save_btn") {
            Upload();
        } else if (name == "ms_bulletdate_reset_btn") {
            Reset();
        } else if (name == "ms_bulletdate_import_btn") {
            Import();
        } else if (name == "ms_bulletdate_export_btn") {
            Export();
        }
    } else if (type == "textchanged") {
        if (name == kXEdit || name == kYEdit) {
            NumberTyped(*msg.pSender, kMaxDistance);
        } else if (name == kDelayEdit) {
            NumberTyped(*msg.pSender, kMaxStepDelayMs);
        }
    }
}

// ---------------------------------------------------------------- steps

void PatternPage::StartUp(ui::StartUpStep step) {
    if (step != ui::StartUpStep::Remembered) {
        return;
    }
    quiet_ = true;
    if (auto library = Library()) {
        Fail("message_pattern_failed", library->ensurePatterns(host_.FactoryDir()));
    }
    if (auto* first = dynamic_cast<dui::COptionUI*>(Control(option(kPatternOption, 0)))) {
        first->Selected(true, false);
    }
    pattern_ = 0;
    ChooseStep(0);
    quiet_ = false;
}

void PatternPage::PatternChosen(int pattern) {
    pattern_ = pattern;
    // Another pattern starts at its first step.
    if (auto* first = dynamic_cast<dui::COptionUI*>(Control(option(kStepOption, 0)))) {
        first->Selected(false, false);
    }
    ChooseStep(0);
}

void PatternPage::ChooseStep(int step) {
    if (auto* chosen = dynamic_cast<dui::COptionUI*>(Control(option(kStepOption, step)))) {
        chosen->Selected(true, false);
    }
    StepChosen(step);
}

void PatternPage::StepChosen(int step) {
    step_ = step;
    stepShown_ = true;
    if (auto* editor = Control(kEditor)) {
        editor->SetEnabled(true);
    }
    if (auto* index = Control(kStepIndex)) {
        index->SetText(std::to_string(step + 1));
    }
    ShowStep();
}

void PatternPage::ShowDirection(std::string_view check, bool negative) {
    auto* box = dynamic_cast<dui::COptionUI*>(Control(check));
    if (box == nullptr) {
        return;
    }
    box->Selected(negative, false);
    const bool horizontal = check == kXCheck;
    box->SetText(horizontal ? (negative ? "mouse_move_to_left_text" : "mouse_move_to_right_text")
                            : (negative ? "mouse_move_to_up_text" : "mouse_move_to_down_text"));
}

void PatternPage::ShowStep() {
    auto library = Library();
    if (!library) {
        return;
    }
    const auto file = library->readPattern(pattern_);
    if (!file.ok()) {
        Fail("message_pattern_read_failed", file.result());
        return;
    }
    // What the file does not have leaves its control as it was.
    const PatternStepView view = readPatternStep(*file, step_);
    if (auto* delay = Control(kDelayEdit); delay != nullptr && view.delayMs) {
        delay->SetText(std::to_string(*view.delayMs));
    }
    if (view.horizontal) {
        if (auto* x = Control(kXEdit)) {
            x->SetText(std::to_string(view.horizontal->distance));
        }
        ShowDirection(kXCheck, view.horizontal->negative);
    }
    if (view.vertical) {
        if (auto* y = Control(kYEdit)) {
            y->SetText(std::to_string(view.vertical->distance));
        }
        ShowDirection(kYCheck, view.vertical->negative);
    }
}

int PatternPage::Number(std::string_view edit, int max) const {
    const dui::CControlUI* control = Control(edit);
    const int typed = control != nullptr ? platform::leadingInteger(control->GetText()) : 0;
    return std::clamp(typed, 0, max);
}

bool PatternPage::Checked(std::string_view check) const {
    const auto* box = dynamic_cast<const dui::COptionUI*>(Control(check));
    return box != nullptr && box->IsSelected();
}

void PatternPage::SaveStep() {
    if (!stepShown_) {
        return;
    }
    auto library = Library();
    if (!library) {
        return;
    }
    auto file = library->readPattern(pattern_);
    if (!file.ok()) {
        Fail("message_pattern_failed", file.result());
        return;
    }
    const PatternStep values{
        static_cast<std::uint32_t>(Number(kDelayEdit, kMaxStepDelayMs)),
        {static_cast<std::uint8_t>(Number(kXEdit, kMaxDistance)), Checked(kXCheck)},
        {static_cast<std::uint8_t>(Number(kYEdit, kMaxDistance)), Checked(kYCheck)}};
    Result written = writePatternStep(*file, step_, values);
    if (written.ok()) {
        written = library->savePattern(pattern_, *file);
    }
    Fail("message_pattern_failed", written);
}

void PatternPage::NumberTyped(dui::CControlUI& edit, int max) {
    const int typed = platform::leadingInteger(edit.GetText());
    const int clamped = std::clamp(typed, 0, max);
    if (clamped != typed) {
        edit.SetText(std::to_string(clamped));
    }
    SaveStep();
}

void PatternPage::DirectionChanged(std::string_view check) {
    ShowDirection(check, Checked(check));
    SaveStep();
}

// ---------------------------------------------------------------- files

void PatternPage::Reset() {
    auto library = Library();
    if (!library) {
        return;
    }
    if (const Result reset = library->resetPattern(pattern_, host_.FactoryDir()); !reset.ok()) {
        Fail("message_pattern_failed", reset);
        return;
    }
    PatternChosen(pattern_);
}

void PatternPage::Import() {
    auto library = Library();
    if (!library) {
        return;
    }
    const auto source =
        chooseFile(host_.Window(), false, kPatternExtension, host_.DataDir(DeviceKind::Mouse));
    if (!source) {
        return;
    }
    const Result imported = library->importPattern(pattern_, *source);
    if (imported == Status::TooLarge) {
        host_.ShowMessage("message_text_18");
        return;
    }
    if (!imported.ok()) {
        Fail("message_pattern_import_failed", imported);
        return;
    }
    ShowStep();
}

void PatternPage::Export() {
    auto library = Library();
    if (!library) {
        return;
    }
    const auto target =
        chooseFile(host_.Window(), true, kPatternExtension, host_.DataDir(DeviceKind::Mouse));
    if (!target) {
        return;
    }
    Fail("message_pattern_export_failed", library->exportPattern(pattern_, *target));
}

// ---------------------------------------------------------------- upload

void PatternPage::Upload() {
    if (uploading_) {
        return;
    }
    auto library = Library();
    if (!library) {
        return;
    }
    device::DeviceInfoBlock info{};
    {
        std::lock_guard hold(host_.Session(DeviceKind::Mouse).lock);
        info = host_.Configs().mouse.info;
    }
    Outcome<MemoryImage> image = planPatternUpload(*library, info);
    if (!image.ok()) {
        Fail("message_pattern_upload_failed", image.result());
        return;
    }
    if (image->empty()) {
        return; // the catalogue names no patterns
    }
    uploading_ = true;
    host_.ShowProgress(true);
    host_.RunDeviceJob(
        DeviceKind::Mouse,
        [image = std::move(*image)](device::DeviceSession& session) {
            return runPatternUpload(session, image);
        },
        [this, alive = std::weak_ptr<bool>(alive_)](Result result) {
            if (alive.expired()) {
                return;
            }
            uploading_ = false;
            host_.ShowProgress(false);
            Fail("message_pattern_upload_failed", result);
        });
}

} // namespace quellix::input::pages
