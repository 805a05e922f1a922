// The mouse's device page: the slot buttons, the DPI stages and their
// colours, the report rate, the pointer and wheel speeds, the factory
// reset, and the re-reads the mouse asks for (messages 2305 and 2306).

#include "quellix/app/device_pages.h"

#include "quellix/app/device_link.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/platform/debug.h"
#include "quellix/ui/msg_wnd.h"
#include "quellix/ui/pallet_dialog.h"

#include "device_command_steps.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace quellix::app {

using device::DeviceKind;

namespace {

// Stage labels: the active stage in red, the others in white.
constexpr dui::DWORD kActiveStageColour = 0xFFFF0000;
constexpr dui::DWORD kStageColour = 0xFFFFFFFF;
constexpr int kStageLabels = 6;

std::string numbered(const char* prefix, int i, const char* suffix) {
    return prefix + std::to_string(i) + suffix;
}

// The number after the last underscore of a control name, or -1.
int trailingNumber(const std::string& name) {
    const auto at = name.rfind('_');
    int n = -1;
    if (at == std::string::npos ||
        std::from_chars(name.data() + at + 1, name.data() + name.size(), n).ec != std::errc()) {
        return -1;
    }
    return n;
}

// The leading decimal number of a text; 0 when it has none.
int leadingNumber(const std::string& text) {
    int n = 0;
    const char* first = text.data();
    while (first != text.data() + text.size() && *first == ' ') {
        ++first;
    }
    std::from_chars(first, text.data() + text.size(), n);
    return n;
}

config::Rgb rgbOf(dui::DWORD argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb)};
}

// "ms_DPI3_slider" -> 3; -1 for any other name.
int dpiSliderStage(const std::string& name) {
    if (name.size() == 14 && name.starts_with("ms_DPI") && name.ends_with("_slider")) {
        const int stage = name[6] - '0';
        return stage >= 1 && stage <= static_cast<int>(config::kDpiStages) ? stage : -1;
    }
    return -1;
}

using Session = device::DeviceSession;
using Stop = platform::Event;

} // namespace

MouseDevicePage::MouseDevicePage(CMainWnd& window, ConfigCalls& calls,
                                 platform::DesktopSettings& desktop, platform::Clock& clock)
    : window_(window), calls_(calls), desktop_(desktop), clock_(clock) {}

void MouseDevicePage::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const std::string& name = msg.pSender->GetName();
    if (msg.sType == dui::DUI_MSGTYPE_CLICK) {
        if (name.starts_with("ms_profile_")) {
            SelectSlot(trailingNumber(name));
        } else if (name == "ms_one_profile_default") {
            Reset();
        } else if (name.starts_with("ms_DPIcolor_btn_")) {
            const int stage = trailingNumber(name);
            if (stage >= 1 && stage <= static_cast<int>(config::kDpiStages)) {
                PickDpiColour(stage, *msg.pSender);
            }
        } else if (name == "ms_gunlun_speed_up_btn") {
            WheelSpeedStep(+1);
        } else if (name == "ms_gunlun_speed_down_btn") {
            WheelSpeedStep(-1);
        }
    } else if (name == "ms_point_speed_slider") {
        if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED) {
            if (auto* slider = dynamic_cast<dui::CSliderUI*>(msg.pSender)) {
                PointerSpeedChanged(slider->GetValue());
            }
        }
    } else if (name == "ms_gunlun_speed_edit") {
        if (msg.sType == dui::DUI_MSGTYPE_TEXTCHANGED) {
            WheelSpeedTyped();
        } else if (msg.sType == dui::DUI_MSGTYPE_KILLFOCUS) {
            WheelSpeedLeft();
        }
    } else if (const int stage = dpiSliderStage(name); stage > 0) {
        if (auto* slider = dynamic_cast<dui::CSliderUI*>(msg.pSender)) {
            if (msg.sType == dui::DUI_MSGTYPE_VALUECHANGED) {
                DpiReleased(stage, slider->GetValue());
            } else if (msg.sType == dui::DUI_MSGTYPE_MOVEVALUECHANGED) {
                DpiMoved(stage, slider->GetValue());
            }
        }
    } else if (msg.sType == dui::DUI_MSGTYPE_ITEMSELECT && name == "ms_report_fct_combo") {
        if (auto* combo = dynamic_cast<dui::CComboUI*>(msg.pSender)) {
            ReportRateChosen(combo->GetCurSel());
        }
    }
}

bool MouseDevicePage::OnMessage(dui::UINT msg, dui::WPARAM, dui::LPARAM) {
    ConfigCalls& calls = calls_;
    const auto refresh = [this](const Result&) { Refresh(DeviceKind::Mouse); };
    switch (msg) {
    case kMsgMouseImageChanged:
        edits_.submitBackground(
            DeviceKind::Mouse, "image read",
            [&calls](Session& session, Stop&) {
                calls.readMouseImage(session);
                return Result::success();
            },
            refresh);
        return true;
    case kMsgMouseSlotChanged:
        // The mouse's own notice: nobody is waiting, so failures are logged.
        edits_.submitBackground(
            DeviceKind::Mouse, "slot re-load",
            [&calls](Session& session, Stop&) {
                return deviceFirst(config::reloadMouseSlot(calls.configs().mouse, session),
                                   calls.saveMouseDevice());
            },
            refresh);
        return true;
    default:
        return false;
    }
}

void MouseDevicePage::Refresh(device::DeviceKind kind) {
    if (kind == device::DeviceKind::Mouse) {
        RefreshDevice();
    }
    window_.Page(ui::Feature::Lighting).Refresh(kind);
}

void MouseDevicePage::RefreshDevice() {
    window_.BeginRefresh();
    RefreshControls();
}

void MouseDevicePage::RefreshControls() {
    auto& mouse = calls_.configs().mouse;
    // The record and the published information block are shared bytes: no
    // lock, so a device busy with a long transfer does not hold the page.
    const config::MouseSlotSettings settings = config::decodeMouseRecord(mouse.record);
    const device::DeviceInfoBlock info = mouse.shownInfo.snapshot();
    ShowSlot();
    if (auto* combo = window_.FindControl<dui::CComboUI>("ms_report_fct_combo")) {
        combo->SelectItem(settings.reportRate, false);
    }
    if (const auto range = config::knownSensor(config::sensorId(info))) {
        for (int i = 1; i <= kStageLabels; ++i) {
            if (auto* label = window_.FindControl(numbered("ms_DPI", i, "_min"))) {
                label->SetText(std::string(range->minimum));
            }
            if (auto* label = window_.FindControl(numbered("ms_DPI", i, "_max"))) {
                label->SetText(std::string(i == 1 ? range->firstMax : range->otherMax));
            }
        }
    }
    const std::uint16_t base = config::dpiBase(info);
    for (int i = 1; i <= static_cast<int>(config::kDpiStages); ++i) {
        const int level = settings.dpiLevels[static_cast<std::size_t>(i - 1)];
        if (auto* slider = window_.FindControl<dui::CSliderUI>(numbered("ms_DPI", i, "_slider"))) {
            slider->SetMinValue(0);
            slider->SetMaxValue(config::maxDpiPosition(info));
            slider->SetValue(level);
        }
        if (auto* label = window_.FindControl(numbered("ms_DPI", i, "_label_value"))) {
            label->SetText(std::to_string(config::dpiValue(base, level)));
        }
        const config::Rgb c = settings.dpiColours[static_cast<std::size_t>(i - 1)];
        if (auto* button = window_.FindControl(numbered("ms_DPIcolor_btn_", i, ""))) {
            button->SetBkColor(0xFF000000u | dui::DWORD(c.red) << 16 | dui::DWORD(c.green) << 8 |
                               c.blue);
        }
    }
    // A stage beyond the six colours stage 1 and leaves stages 5 and 6 alone.
    const int active = settings.dpiStage <= 5 ? settings.dpiStage + 1 : 1;
    const int last = settings.dpiStage <= 5 ? kStageLabels : 4;
    for (int k = 1; k <= last; ++k) {
        const dui::DWORD colour = k == active ? kActiveStageColour : kStageColour;
        for (const char* suffix : {"_label_rank", "_label_value"}) {
            if (auto* label = window_.FindControl<dui::CLabelUI>(numbered("ms_DPI", k, suffix))) {
                label->SetTextColor(colour);
            }
        }
    }
    if (auto* slider = window_.FindControl<dui::CSliderUI>("ms_point_speed_slider")) {
        slider->SetValue(mouse.pointerSpeed.load() / 2 - 1);
    }
    if (auto* edit = window_.FindControl("ms_gunlun_speed_edit")) {
        edit->SetText(std::to_string(mouse.wheelSpeed.load()));
        if (!desktop_.supportsWheelLines()) {
            // An edit's texts are the user's, never language keys: the
            // tooltip is given in the current language.
            edit->SetToolTip(dui::CResourceManager::GetInstance()->GetText(kWheelUnsupportedTip));
        }
    }
    // Where the desktop has no wheel-lines setting the speed is kept with
    // the profiles only; the page says so under the edit.
    if (auto* hint = window_.FindControl(kWheelHint)) {
        hint->SetVisible(!desktop_.supportsWheelLines());
    }
}

void MouseDevicePage::ShowSlot() {
    const int slot = calls_.configs().mouse.record.load(config::field::kSlot);
    if (auto* button = window_.FindControl<dui::COptionUI>(numbered("ms_profile_", slot, ""))) {
        button->Selected(true, false);
    }
}

void MouseDevicePage::QueueSave(std::string what, bool lighting, bool device) {
    ConfigCalls& calls = calls_;
    edits_.submit(DeviceKind::Mouse, what, what, [&calls, lighting, device](Session&, Stop&) {
        FirstFailure saved;
        if (device) {
            saved.note(calls.saveMouseDevice());
        }
        if (lighting) {
            saved.note(calls.saveMouseLighting());
        }
        return saved.take();
    });
}

void MouseDevicePage::PickDpiColour(int stage, dui::CControlUI& button) {
    const auto choice = ui::CPalletDialog::PickColour(window_.GetHWND(), button.GetBkColor());
    if (choice.result != ui::CPalletDialog::kResultOk) {
        return;
    }
    button.SetBkColor(choice.colour);
    config::setDpiColour(calls_.configs().mouse, stage, rgbOf(choice.colour));
    window_.MarkLightingChanged(DeviceKind::Mouse);
    QueueSave("saving the DPI colours", false, true);
}

void MouseDevicePage::PointerSpeedChanged(int value) {
    const int v = std::max(value, 0);
    calls_.configs().mouse.pointerSpeed.store(static_cast<std::uint8_t>((v + 1) * 2));
    SaveSpeeds();
}

void MouseDevicePage::SaveSpeeds() {
    QueueSave("saving the speeds", true, true);
}

void MouseDevicePage::WheelSpeedStep(int delta) {
    auto* edit = window_.FindControl("ms_gunlun_speed_edit");
    if (edit == nullptr) {
        return;
    }
    int v = leadingNumber(edit->GetText());
    if (delta > 0) {
        v = std::min(std::max(v, kMinWheelSpeed) + 1, kMaxWheelSpeed);
    } else {
        v = std::min(v, kMaxWheelSpeed);
        v = v >= 2 ? v - 1 : kMinWheelSpeed;
    }
    edit->SetText(std::to_string(v));
    ApplyWheelSpeed(v);
    SaveSpeeds();
}

void MouseDevicePage::WheelSpeedTyped() {
    auto* edit = window_.FindControl("ms_gunlun_speed_edit");
    if (edit == nullptr) {
        return;
    }
    const int typed = leadingNumber(edit->GetText());
    const int v = std::clamp(typed, kMinWheelSpeed, kMaxWheelSpeed);
    if (v != typed) {
        edit->SetText(std::to_string(v));
    }
    ApplyWheelSpeed(v);
}

void MouseDevicePage::WheelSpeedLeft() {
    auto* edit = window_.FindControl("ms_gunlun_speed_edit");
    if (edit == nullptr) {
        return;
    }
    // The edit's text was already brought into 1..100 while it was typed.
    const int v = std::clamp(leadingNumber(edit->GetText()), kMinWheelSpeed, kMaxWheelSpeed);
    ApplyWheelSpeed(v);
    QueueSave("saving the device profile", false, true);
}

void MouseDevicePage::ApplyWheelSpeed(int lines) {
    calls_.configs().mouse.wheelSpeed.store(static_cast<std::uint8_t>(lines));
    if (!desktop_.setWheelLines(lines)) {
        platform::debugOutputf("wheel speed %d kept with the profiles; the desktop has no "
                               "wheel-lines setting",
                               lines);
    }
}

void MouseDevicePage::Reset() {
    if (!resetConfirmed(window_)) {
        return;
    }
    if (auto* slider = window_.FindControl<dui::CSliderUI>("ms_point_speed_slider")) {
        slider->SetValue(kResetPointerSlider);
    }
    desktop_.setPointerSpeed(kResetPointerSpeed);
    if (auto* edit = window_.FindControl("ms_gunlun_speed_edit")) {
        edit->SetText(std::to_string(kResetWheelLines));
    }
    desktop_.setWheelLines(kResetWheelLines);
    // The host keeps what the page now shows, so a refresh shows it again
    // and the device profile saved after the reset holds it.
    auto& mouse = calls_.configs().mouse;
    mouse.pointerSpeed.store(static_cast<std::uint8_t>((kResetPointerSlider + 1) * 2));
    mouse.wheelSpeed.store(static_cast<std::uint8_t>(kResetWheelLines));
    ConfigCalls& calls = calls_;
    platform::Clock& clock = clock_;
    edits_.submit(
        DeviceKind::Mouse, "factory reset", {},
        [&calls, &clock](Session& session, Stop& stop) {
            Result reset = config::resetMouse(calls.configs().mouse, session, clock, stop);
            // The device profile keeps what the mouse has now.
            return reset ? calls.saveMouseDevice() : std::move(reset);
        },
        [this](const Result& result) {
            Refresh(DeviceKind::Mouse);
            if (result || isFileFailure(result)) {
                ui::CMsgWnd::MessageBox(window_.GetHWND(), kResetDoneKey);
            }
        });
}

void MouseDevicePage::SelectSlot(int n) {
    auto selection = std::make_shared<config::SlotSelection>(config::SlotSelection::OutOfRange);
    ConfigCalls& calls = calls_;
    edits_.submit(
        DeviceKind::Mouse, "slot " + std::to_string(n), "slot",
        [&calls, n, selection](Session& session, Stop&) {
            auto change = config::selectMouseSlot(calls.configs().mouse, session, n);
            *selection = change.selection;
            return std::move(change.result);
        },
        [this, selection](const Result&) {
            if (*selection == config::SlotSelection::Switched) {
                if (auto* tab = window_.FindControl("ms_tab_function")) {
                    tab->SetVisible(false);
                }
                Refresh(DeviceKind::Mouse);
            } else {
                ShowSlot(); // the mouse stayed where it was
            }
        });
}

void MouseDevicePage::DpiMoved(int stage, int value) {
    const std::uint16_t base = config::dpiBase(calls_.configs().mouse.shownInfo.snapshot());
    if (auto* label = window_.FindControl(numbered("ms_DPI", stage, "_label_value"))) {
        label->SetText(std::to_string(config::dpiValue(base, value)));
    }
}

void MouseDevicePage::DpiReleased(int stage, int value) {
    DpiMoved(stage, value);
    window_.MarkLightingChanged(DeviceKind::Mouse);
    ConfigCalls& calls = calls_;
    const auto position = static_cast<std::uint8_t>(value);
    edits_.submit(
        DeviceKind::Mouse, "DPI stage " + std::to_string(stage), "DPI " + std::to_string(stage),
        [&calls, stage, position](Session& session, Stop&) {
            Result written = config::writeDpiLevel(calls.configs().mouse, session, stage, position);
            FirstFailure saved;
            saved.note(calls.saveMouseDevice());
            saved.note(calls.saveMouseLighting());
            return deviceFirst(std::move(written), saved.take());
        });
}

void MouseDevicePage::ReportRateChosen(int rate) {
    if (rate < 0) {
        return;
    }
    window_.MarkLightingChanged(DeviceKind::Mouse);
    ConfigCalls& calls = calls_;
    const auto item = static_cast<std::uint8_t>(rate);
    edits_.submit(
        DeviceKind::Mouse, "report rate", "report rate", [&calls, item](Session& session, Stop&) {
            Result written = config::writeReportRate(calls.configs().mouse, session, item);
            return deviceFirst(std::move(written), calls.saveMouseLighting());
        });
}

} // namespace quellix::app
