#pragma once
// One device kind's macro page ("ms_" mouse, "kb_" keyboard): the macro
// library on the left (add, delete, select, rename, import, export), the
// actions of the selected macro in the middle (record, insert, move,
// delete, save, cancel) and the action editor on the right.
//
// The library on disk changes only on add, delete, rename, save and
// import; the action list is edited in memory until save (or rename).  An
// edit in progress shows the save/cancel pane and locks the name list;
// while it is shown, adding, deleting and choosing another macro are
// refused with a message, and the main window keeps the page.  The
// catalogue is read anew for every operation, so that the pattern page and
// the command-line tool writing the same file are never undone.
// UI thread only.

#include "macro_action_editor.h"
#include "macro_action_list.h"

#include "quellix/dui/notify.h"
#include "quellix/input/capture.h"
#include "quellix/input/macro_editing.h"
#include "quellix/input/macro_library.h"
#include "quellix/input/pages/macro_pages_host.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::input::pages {

class MacroPanel final : public CaptureListener {
public:
    MacroPanel(device::DeviceKind kind, MacroPagesHost& host);
    ~MacroPanel() override;
    MacroPanel(const MacroPanel&) = delete;
    MacroPanel& operator=(const MacroPanel&) = delete;

    const std::string& prefix() const { return prefix_; }
    // A notification for one of this page's controls; false when the page
    // has nothing to do with it.
    bool OnNotify(dui::TNotifyUI& msg);
    // Fills the page from the library (the last macro is selected).
    void StartUp();
    void LanguageChanged() { actions_.Retranslate(); }
    // The save/cancel pane is shown: an edit is in progress.
    bool Editing() const;
    bool Recording() const { return recording_.has_value(); }

    void OnCapturedKey(const CapturedKey& key) override;
    void OnCapturedButton(const CapturedButton& button) override;
    void OnCaptureEnded(const CaptureEnded& ended) override;

private:
    // --- the library (macro_panel.cpp) ---
    void Add();
    void Delete();
    void NameChosen(int index);
    void Load(int index);
    void Rename();
    void Save();
    void Cancel();
    void Import();
    void Export();
    // The catalogue as it is on disk now; nullopt (and why, shown) when it
    // cannot be read.
    std::optional<MacroLibrary> Library();
    // The library's index of the macro the page shows.
    std::optional<int> Current(const MacroLibrary& library) const;
    void FillNames(const MacroLibrary& library);
    void SelectName(int index);
    void SetEditingEnabled(bool on);
    bool TakeKeysOffMacro(int index);
    void Fail(std::string_view whatKey, const Result& result);

    // --- the actions (macro_panel_actions.cpp) ---
    void Lock();
    void Unlock();
    void StartRecording();
    void StopRecording(bool disarm);
    void ShowRecording(bool on);
    void Recorded(const std::optional<MacroRecorder::Recorded>& recorded);
    void InsertMouseAction(std::size_t entry);
    void ToggleInsertPanel(std::string_view button);
    void OpenAction(int index);
    void EditSelected(const std::function<MacroAction(MacroAction)>& edit);
    void Move(ActionMove move);
    void DeleteAction();
    void DeleteAllActions();
    void DelayTyped(dui::CControlUI& edit);
    void DistanceTyped(dui::CControlUI& edit);
    void ShowInsertPanel(bool inserts);

    // --- helpers ---
    std::string Name(std::string_view suffix) const { return prefix_ + std::string(suffix); }
    dui::CControlUI* Control(std::string_view suffix) const;
    bool IsChecked(std::string_view suffix) const;
    void SetChecked(std::string_view suffix, bool on);
    void Enable(std::string_view suffix, bool on);
    bool IsMouse() const { return kind_ == device::DeviceKind::Mouse; }

    device::DeviceKind kind_;
    MacroPagesHost& host_;
    std::string prefix_;
    ActionList actions_;
    ActionEditor editor_;
    // The macro the action list belongs to (empty: none).
    std::string current_;
    std::optional<std::uint32_t> recording_;
    std::optional<MacroRecorder> recorder_;
    bool renaming_ = false;
    // During start-up failures are logged, not put in front of the user.
    bool quiet_ = false;
};

} // namespace quellix::input::pages
