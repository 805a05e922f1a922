#pragma once
// One device kind's key page.  The mouse page is the model; the keyboard's
// differs in how a key is picked (a picture key through the key map), its
// categories, its labels (tooltips on the picture) and its missing
// modifier combo.  Everything runs on the UI thread.

#include "quellix/dui/notify.h"
#include "quellix/input/key_editor.h"
#include "quellix/input/key_tables.h"
#include "quellix/input/pages/key_pages_host.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::input::pages {

class KeyPanel {
public:
    KeyPanel(device::DeviceKind kind, KeyPagesHost& host);

    device::DeviceKind kind() const { return kind_; }
    const std::string& prefix() const { return prefix_; }
    // A notification for one of this page's controls; false when the page
    // has nothing to do with it.
    bool OnNotify(dui::TNotifyUI& msg);
    // Labels, key map and macro chooser from the records and the library.
    void Refresh();
    // The labels and tooltips again, in the language now loaded.
    void LanguageChanged() { RefreshLabels(); }
    void EndEdit();
    void SaveToDevice();
    bool Saving() const { return saving_; }

    // The page's slots: the mouse's seven buttons, the keyboard's key count.
    std::size_t SlotCount() const;

private:
    // --- the operations ---
    void SelectKey(std::size_t slot);
    void CategoryChanged(int entry);
    void Apply();
    void RestoreDefault();
    void KeyCaptured(const CapturedKeyEvent& event);
    void EditTyped(int number, dui::CControlUI& edit);
    void PictureKeyClicked(int key);

    // --- reading and showing ---
    KeyAssignment SlotValue(std::size_t slot) const;
    KeyAssignment SlotDefault(std::size_t slot) const;
    void StoreSlot(std::size_t slot, const KeyAssignment& value);
    void ShowControls();
    void ReadControls();
    void ShowCategoryPage(int entry);
    void ArmCapture();
    void Disarm();
    void RefreshLabels();
    void ShowCaptureHint();
    void FillMacroChooser();

    // --- helpers ---
    std::string Name(std::string_view suffix) const { return prefix_ + std::string(suffix); }
    dui::CControlUI* Control(std::string_view suffix) const;
    void SelectQuietly(std::string_view suffix, int index) const;
    int Selection(std::string_view suffix) const;
    void SetEditNumber(int number, int value) const;
    int EditNumber(int number) const;
    bool IsMouse() const { return kind_ == device::DeviceKind::Mouse; }

    device::DeviceKind kind_;
    KeyPagesHost& host_;
    std::string prefix_;
    FunctionControls controls_;
    std::optional<std::size_t> slot_;
    KeyboardLayoutMap map_{};
    std::vector<std::string> macroNames_;
    std::optional<std::uint64_t> arming_;
    bool saving_ = false;
};

} // namespace quellix::input::pages
