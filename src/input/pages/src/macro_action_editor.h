#pragma once
// The action editor of a macro page ("ms_tab_macro_edit"): page 0 when no
// action is open, page 1 for a key action (key, press or release, delay),
// page 2 for a mouse action (button or move, delay, and a move's
// distance).  It shows an action's values and reads what the user chose;
// what a choice makes of the action is the core's (macro_editing.h).
// UI thread only.

#include "quellix/input/macro_action.h"
#include "quellix/input/pages/macro_pages_host.h"

#include <optional>
#include <string>
#include <string_view>

namespace quellix::input::pages {

class ActionEditor {
public:
    enum Page { kNothing = 0, kKeyAction = 1, kMouseAction = 2 };

    ActionEditor(MacroPagesHost& host, std::string prefix);

    // Lists the keys a macro can press in the key combo.
    void FillKeyCombo();
    void ShowNothing();
    // Opens the action on its page (nothing for a line that does not parse).
    void Show(const MacroAction& action);
    // Shows the move's distance panel or hides it.
    void ShowMove(std::optional<std::uint8_t> distance);

    // What the controls say; nullopt where nothing is chosen.
    std::optional<std::size_t> KeyEntry() const;
    std::optional<std::size_t> MouseEntry() const;
    std::optional<bool> Pressed() const;

private:
    dui::CControlUI* Control(std::string_view suffix) const;
    std::optional<std::size_t> Selection(std::string_view suffix) const;
    void SelectQuietly(std::string_view suffix, std::optional<std::size_t> index);
    void SetPage(Page page);

    MacroPagesHost& host_;
    std::string prefix_;
};

} // namespace quellix::input::pages
