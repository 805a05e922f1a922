#include "key_panel.h"
#include "control_names.h"

#include "key_labels.h"

#include "quellix/dui/container.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/input/function_label.h"
#include "quellix/input/macro_library.h"
#include "quellix/input/memory_image.h"
#include "quellix/input/upload.h"
#include "quellix/platform/ini.h"

#include <array>
#include <charconv>
#include <mutex>

namespace quellix::input::pages {

namespace {

using device::DeviceKind;

constexpr std::size_t kMouseButtons = 7;
constexpr int kMacroItemHeight = 30;

// The mouse picture's highlight of each button: image when the pointer
// leaves, image when it enters.
constexpr std::array<std::pair<const char*, const char*>, kMouseButtons> kHighlights = {{
    {"file='ms/key_left_normal.png'", "file='ms/key_left_down.png'"},
    {"file='ms/key_wheel_normal.png'", "file='ms/key_wheel_down.png'"},
    {"file='ms/key_right_normal.png'", "file='ms/key_right_down.png'"},
    {"file='ms/key_forward_normal.png'", "file='ms/key_forward_down.png'"},
    {"file='ms/key_back_normal.png'", "file='ms/key_back_down.png'"},
    {"file='ms/key_dpi_normal.png'", "file='ms/key_dpi_down.png'"},
    {"file='ms/key_dpi_normal1.png'", "file='ms/key_dpi_down1.png'"},
}};

// Which combos describe a function (an item chosen in them applies it).
bool appliesOnSelect(int combo) {
    switch (combo) {
    case 11:
    case 12:
    case 13:
    case 14:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
        return true;
    default:
        return false;
    }
}

} // namespace

KeyPanel::KeyPanel(DeviceKind kind, KeyPagesHost& host)
    : kind_(kind), host_(host), prefix_(kind == DeviceKind::Mouse ? "ms_" : "kb_") {
    map_.fill(kNoSlot);
}

dui::CControlUI* KeyPanel::Control(std::string_view suffix) const {
    return host_.FindControl(Name(suffix));
}

std::size_t KeyPanel::SlotCount() const {
    if (IsMouse()) {
        return kMouseButtons;
    }
    std::lock_guard hold(host_.Session(kind_).lock);
    return std::min<std::size_t>(host_.Configs().keyboard.info[5], kSlotsPerBlock);
}

// ---------------------------------------------------------------- routing

bool KeyPanel::OnNotify(dui::TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return false;
    }
    const std::string& name = msg.pSender->GetName();
    const std::string& type = msg.sType;
    if (!name.starts_with(prefix_ + "key_")) {
        return false;
    }
    if (const auto n = numberAfter(name, Name("key_"))) {
        if (IsMouse() && *n >= 0 && static_cast<std::size_t>(*n) < kMouseButtons) {
            if (type == "selectchanged") {
                auto* option = dynamic_cast<dui::COptionUI*>(msg.pSender);
                if (option != nullptr && option->IsSelected()) {
                    SelectKey(static_cast<std::size_t>(*n));
                }
            } else if (type == "msenter" || type == "msleave") {
                if (auto* highlight = Control("key_" + std::to_string(*n) + "_0")) {
                    const auto& images = kHighlights[static_cast<std::size_t>(*n)];
                    highlight->SetBkImage(type == "msenter" ? images.second : images.first);
                }
            }
        } else if (!IsMouse() && type == "click" && *n >= 0 &&
                   static_cast<std::size_t>(*n) < kPictureKeyCount) {
            PictureKeyClicked(*n);
        }
        return true;
    }
    if (name == Name("key_fct_combo") && type == "itemselect") {
        CategoryChanged(Selection("key_fct_combo"));
        return true;
    }
    if (const auto combo = numberAfter(name, Name("key_fct_combo_"))) {
        if (type == "itemselect" && appliesOnSelect(*combo)) {
            if (*combo == 24) {
                if (auto* repeat = Control("tab_function_26")) {
                    repeat->SetVisible(Selection("key_fct_combo_24") == kRepeatPlayMode);
                }
            }
            Apply();
        }
        return true;
    }
    if (const auto edit = numberAfter(name, Name("key_fct_edit_"))) {
        if (type == "textchanged") {
            EditTyped(*edit, *msg.pSender);
        } else if (type == "setfocus" && *edit == 21 && slot_ &&
                   categoryType(kind_, controls_.category) == fn::kKeyboardKey) {
            ArmCapture(); // the next key pressed is the key
        }
        return true;
    }
    if (type == "click") {
        if (name == Name("key_butt_keysave")) {
            Apply();
        } else if (name == Name("key_butt_keydefalut")) {
            RestoreDefault();
        } else if (name == Name("key_butt_keycanlc")) {
            EndEdit();
        } else if (name == Name("key_butt_prosave")) {
            SaveToDevice();
        } else {
            return false;
        }
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- records

KeyAssignment KeyPanel::SlotValue(std::size_t slot) const {
    std::lock_guard hold(host_.Session(kind_).lock);
    auto& configs = host_.Configs();
    const KeyBlock& page = IsMouse() ? configs.mouse.keyPages[0] : configs.keyboard.keyPages[0];
    return slotOf(page, slot).value_or(KeyAssignment{});
}

KeyAssignment KeyPanel::SlotDefault(std::size_t slot) const {
    std::lock_guard hold(host_.Session(kind_).lock);
    auto& configs = host_.Configs();
    const KeyBlock& defaults = IsMouse() ? configs.mouse.defaultKeys : configs.keyboard.defaultKeys;
    return slotOf(defaults, slot).value_or(KeyAssignment{});
}

void KeyPanel::StoreSlot(std::size_t slot, const KeyAssignment& value) {
    {
        std::lock_guard hold(host_.Session(kind_).lock);
        auto& configs = host_.Configs();
        KeyBlock& page = IsMouse() ? configs.mouse.keyPages[0] : configs.keyboard.keyPages[0];
        setSlot(page, slot, value);
    }
    // Kept at once, so that a profile switch (by the program in front, say)
    // does not throw the edit away.
    host_.ShowFailure("message_save_failed", host_.SaveKeyProfile(kind_));
}

// ---------------------------------------------------------------- controls

void KeyPanel::SelectQuietly(std::string_view suffix, int index) const {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Control(suffix))) {
        combo->SelectItem(index, false, false);
    }
}

int KeyPanel::Selection(std::string_view suffix) const {
    if (auto* combo = dynamic_cast<dui::CComboUI*>(Control(suffix))) {
        return combo->GetCurSel();
    }
    return -1;
}

void KeyPanel::SetEditNumber(int number, int value) const {
    if (auto* edit = Control("key_fct_edit_" + std::to_string(number))) {
        edit->SetText(std::to_string(value));
    }
}

int KeyPanel::EditNumber(int number) const {
    if (auto* edit = Control("key_fct_edit_" + std::to_string(number))) {
        return clampFunctionEdit(number, platform::leadingInteger(edit->GetText()));
    }
    return clampFunctionEdit(number, 0);
}

void KeyPanel::ShowControls() {
    const FunctionControls& c = controls_;
    SelectQuietly("key_fct_combo_11", c.mouseButton);
    SelectQuietly("key_fct_combo_12", c.horizontalDirection);
    SelectQuietly("key_fct_combo_13", c.verticalDirection);
    SelectQuietly("key_fct_combo_14", c.dpi);
    SelectQuietly("key_fct_combo_21", c.media);
    SelectQuietly("key_fct_combo_22", c.system);
    SelectQuietly("key_fct_combo_23", c.macro);
    SelectQuietly("key_fct_combo_24", c.playMode);
    SelectQuietly("key_fct_combo_25", c.pattern);
    if (IsMouse()) {
        SelectQuietly("key_fct_combo_31", c.modifier);
    }
    SetEditNumber(11, c.fireSpeed);
    SetEditNumber(12, c.fireCount);
    SetEditNumber(15, c.horizontalAmount);
    SetEditNumber(16, c.verticalAmount);
    SetEditNumber(17, c.horizontalHigh);
    SetEditNumber(18, c.verticalHigh);
    SetEditNumber(19, c.verticalLow);
    SetEditNumber(20, c.horizontalLow);
    SetEditNumber(25, c.repeat);
    if (auto* repeat = Control("tab_function_26")) {
        repeat->SetVisible(c.playMode == kRepeatPlayMode);
    }
    if (auto* field = Control("key_fct_edit_21")) {
        const auto label = c.key ? functionLabel(*c.key, kind_, {}) : std::nullopt;
        field->SetText(label ? labelText(*label, host_) : std::string());
    }
}

void KeyPanel::ReadControls() {
    FunctionControls& c = controls_;
    c.category = std::max(0, Selection("key_fct_combo"));
    c.mouseButton = Selection("key_fct_combo_11");
    c.horizontalDirection = Selection("key_fct_combo_12");
    c.verticalDirection = Selection("key_fct_combo_13");
    c.dpi = Selection("key_fct_combo_14");
    c.media = Selection("key_fct_combo_21");
    c.system = Selection("key_fct_combo_22");
    c.macro = Selection("key_fct_combo_23");
    c.playMode = std::max(0, Selection("key_fct_combo_24"));
    c.pattern = Selection("key_fct_combo_25");
    c.modifier = IsMouse() ? std::max(0, Selection("key_fct_combo_31")) : 0;
    c.fireSpeed = EditNumber(11);
    c.fireCount = EditNumber(12);
    c.horizontalAmount = EditNumber(15);
    c.verticalAmount = EditNumber(16);
    c.horizontalHigh = EditNumber(17);
    c.verticalHigh = EditNumber(18);
    c.verticalLow = EditNumber(19);
    c.horizontalLow = EditNumber(20);
    c.repeat = EditNumber(25);
}

void KeyPanel::ShowCategoryPage(int entry) {
    for (int i = 0; i < categoryCount(kind_); ++i) {
        if (auto* page = Control("tab_function_" + std::to_string(i))) {
            page->SetVisible(i == entry);
        }
    }
}

// ---------------------------------------------------------------- capture

void KeyPanel::ArmCapture() {
    if (arming_) {
        return;
    }
    auto armed = host_.ArmKeyCapture(kind_, [this](const CapturedKeyEvent& e) { KeyCaptured(e); });
    if (!armed.ok()) {
        host_.ShowFailure("capture_failed", armed.result());
        return;
    }
    arming_ = *armed;
}

void KeyPanel::Disarm() {
    if (arming_) {
        host_.DisarmKeyCapture(*arming_);
        arming_.reset();
    }
}

void KeyPanel::KeyCaptured(const CapturedKeyEvent& event) {
    if (!arming_ || !slot_ || !event.pressed ||
        categoryType(kind_, controls_.category) != fn::kKeyboardKey) {
        return;
    }
    const int modifier = IsMouse() ? std::max(0, Selection("key_fct_combo_31")) : 0;
    const auto key = capturedKey(event.evdev, kind_, modifier);
    if (!key) {
        return; // not a keyboard key of the table
    }
    controls_.key = key;
    if (auto* field = Control("key_fct_edit_21")) {
        const auto index = findByEvdev(event.evdev);
        field->SetText(host_.Translate(keyLanguageKey(keyCodeTable()[*index])));
    }
    // One key per arming: while armed the window holds the whole keyboard,
    // so a user working with the keyboard alone could not leave the page.
    // Focusing the capture field again captures another key.
    Disarm();
    Apply();
}

// ---------------------------------------------------------------- operations

void KeyPanel::SelectKey(std::size_t slot) {
    if (slot >= SlotCount()) {
        return;
    }
    auto* panel = Control("tab_function");
    if (IsMouse()) {
        std::lock_guard hold(host_.Session(kind_).lock);
        if (isOnlyLeftButton(host_.Configs().mouse.keyPages[0], slot)) {
            slot_.reset();
            host_.ShowMessage("message_text_6");
            if (panel != nullptr) {
                panel->SetEnabled(false);
            }
            return;
        }
    }
    slot_ = slot;
    if (panel != nullptr) {
        panel->SetVisible(true);
        panel->SetEnabled(true);
    }
    Disarm();
    controls_.key.reset();
    const auto entry = showFunction(SlotValue(slot), SlotDefault(slot), kind_,
                                    static_cast<int>(macroNames_.size()), controls_);
    ShowControls();
    if (entry) {
        SelectQuietly("key_fct_combo", *entry);
        ShowCategoryPage(*entry);
        if (categoryType(kind_, *entry) == fn::kKeyboardKey) {
            ArmCapture();
        }
    }
}

void KeyPanel::PictureKeyClicked(int key) {
    const std::uint8_t slot = map_[static_cast<std::size_t>(key)];
    if (slot == kNoSlot) {
        return; // a picture key this keyboard does not have
    }
    if (auto* panel = Control("tab_function")) {
        panel->SetVisible(true);
        panel->SetEnabled(true);
    }
    SelectKey(slot);
}

void KeyPanel::CategoryChanged(int entry) {
    Disarm();
    ShowCategoryPage(entry);
    controls_.category = std::max(0, entry);
    if (categoryType(kind_, controls_.category) == fn::kKeyboardKey) {
        ArmCapture();
    }
    Apply();
}

void KeyPanel::Apply() {
    if (!slot_) {
        return;
    }
    const std::optional<KeyAssignment> key = controls_.key;
    ReadControls();
    controls_.key = key;
    const auto function = functionOf(controls_, kind_, SlotDefault(*slot_));
    if (!function || *function == SlotValue(*slot_)) {
        return;
    }
    StoreSlot(*slot_, *function);
    RefreshLabels();
}

void KeyPanel::EditTyped(int number, dui::CControlUI& edit) {
    const std::string text = edit.GetText();
    const int typed = platform::leadingInteger(text);
    const int clamped = clampFunctionEdit(number, typed);
    if (clamped != typed) {
        edit.SetText(std::to_string(clamped));
    }
    if (number == 21) {
        return; // the capture field is written by the capture only
    }
    Apply();
}

void KeyPanel::RestoreDefault() {
    if (!slot_) {
        return;
    }
    const std::size_t slot = *slot_;
    if (SlotValue(slot) != SlotDefault(slot)) {
        StoreSlot(slot, SlotDefault(slot));
    }
    SelectKey(slot);
    RefreshLabels();
}

void KeyPanel::EndEdit() {
    Disarm();
    slot_.reset();
}

// ---------------------------------------------------------------- labels

void KeyPanel::FillMacroChooser() {
    auto* combo = dynamic_cast<dui::CComboUI*>(Control("key_fct_combo_23"));
    if (combo == nullptr) {
        return;
    }
    combo->RemoveAll();
    for (const std::string& name : macroNames_) {
        auto* item = new dui::CListLabelElementUI;
        item->SetFixedHeight(kMacroItemHeight);
        item->SetResourceText(false);
        item->SetText(name);
        item->SetUserData(name);
        combo->Add(item);
    }
}

void KeyPanel::RefreshLabels() {
    KeyBlock page{};
    KeyBlock defaults{};
    {
        std::lock_guard hold(host_.Session(kind_).lock);
        auto& configs = host_.Configs();
        page = IsMouse() ? configs.mouse.keyPages[0] : configs.keyboard.keyPages[0];
        defaults = IsMouse() ? configs.mouse.defaultKeys : configs.keyboard.defaultKeys;
    }
    if (IsMouse()) {
        for (std::size_t s = 0; s < kMouseButtons; ++s) {
            if (auto* button = Control("key_" + std::to_string(s))) {
                setFunctionLabel(*button, functionLabel(*slotOf(page, s), kind_, macroNames_),
                                 host_);
            }
        }
        return;
    }
    std::vector<bool> labelled(kSlotsPerBlock, false);
    for (std::size_t key = 0; key < kPictureKeyCount; ++key) {
        const std::uint8_t slot = map_[key];
        if (slot == kNoSlot || labelled[slot]) {
            continue;
        }
        labelled[slot] = true;
        auto* button = dynamic_cast<dui::CButtonUI*>(Control("key_" + std::to_string(key)));
        if (button != nullptr) {
            setPictureKeyLabel(*button, *slotOf(defaults, slot), *slotOf(page, slot), macroNames_,
                               host_);
        }
    }
}

void KeyPanel::Refresh() {
    MacroLibrary library(kind_, host_.DataDir(kind_));
    if (const Result loaded = library.load(); loaded.ok()) {
        macroNames_ = library.names();
    } else {
        host_.ShowFailure("message_read_failed", loaded);
        macroNames_.clear();
    }
    FillMacroChooser();
    ShowCaptureHint();
    if (auto* field = dynamic_cast<dui::CEditUI*>(Control("key_fct_edit_21"))) {
        field->SetReadOnly(true); // written by the capture only
    }
    if (!IsMouse()) {
        KeyBlock defaults{};
        std::size_t keys = 0;
        {
            std::lock_guard hold(host_.Session(kind_).lock);
            defaults = host_.Configs().keyboard.defaultKeys;
            keys = host_.Configs().keyboard.info[5];
        }
        map_ = buildKeyboardLayoutMap(defaults, keys);
        // The keyboard takes a key's own modifiers: the combo's row, with
        // the label that names it, is not shown.
        if (auto* fixed = Control("key_fct_combo_31")) {
            dui::CControlUI* row = fixed->GetParent();
            (row != nullptr ? row : fixed)->SetVisible(false);
        }
    }
    RefreshLabels();
    if (slot_) {
        SelectKey(*slot_);
    }
}

void KeyPanel::ShowCaptureHint() {
    // Where the desktop keeps some keys, the keyboard-key page's hint says so.
    if (!host_.DesktopMayKeepKeys()) {
        return;
    }
    const auto entry = categoryEntry(kind_, fn::kKeyboardKey);
    auto* page =
        dynamic_cast<dui::CContainerUI*>(Control("tab_function_" + std::to_string(*entry)));
    for (int i = 0; page != nullptr && i < page->GetCount(); ++i) {
        dui::CControlUI* item = page->GetItemAt(i);
        if (item->GetText() == host_.Translate("fct_keyboard_hint") ||
            item->GetText() == "fct_keyboard_hint") {
            item->SetResourceText(true);
            item->SetText("capture_desktop_keys_hint");
        }
    }
}

// ---------------------------------------------------------------- upload

void KeyPanel::SaveToDevice() {
    if (saving_) {
        return;
    }
    MacroLibrary library(kind_, host_.DataDir(kind_));
    if (const Result loaded = library.load(); !loaded.ok()) {
        host_.ShowFailure("message_read_failed", loaded);
        return;
    }
    KeyPages pages{};
    device::DeviceInfoBlock info{};
    {
        std::lock_guard hold(host_.Session(kind_).lock);
        auto& configs = host_.Configs();
        if (IsMouse()) {
            std::copy(configs.mouse.keyPages.begin(), configs.mouse.keyPages.end(), pages.begin());
            info = configs.mouse.info;
        } else {
            std::copy(configs.keyboard.keyPages.begin(), configs.keyboard.keyPages.end(),
                      pages.begin());
            info = configs.keyboard.info;
        }
    }
    PlanRefusal refusal;
    auto plan = planUpload(library, info, KeySource{&pages, 0, info[5]}, &refusal);
    if (!plan.ok()) {
        if (refusal.actionsToRemove > 0) {
            host_.ShowText(withNumber(host_.Translate("message_text_16"),
                                      static_cast<int>(refusal.actionsToRemove)));
        } else {
            host_.ShowFailure("message_device_failed", plan.result());
        }
        return;
    }
    saving_ = true;
    host_.ShowProgress(true);
    host_.RunDeviceJob(
        kind_,
        [plan = std::move(*plan)](device::DeviceSession& session) {
            return runUpload(session, plan);
        },
        [this](Result result) {
            saving_ = false;
            host_.ShowProgress(false);
            if (!result.ok()) {
                host_.ShowFailure("message_device_failed", result);
                return;
            }
            host_.ShowFailure("message_save_failed", host_.SaveKeyProfile(kind_));
        });
}

} // namespace quellix::input::pages
