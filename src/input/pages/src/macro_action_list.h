#pragma once
// The action list of a macro page ("ms_Macro_list", "kb_Macro_list"): one
// item per action, named "<prefix>macro_action", 30 high, holding three
// labels (the action's name, its state and its delay in ms).  An item's
// user data is the action's line as the file keeps it ("%d,%d,%d,%d,%d,%s");
// a line that does not parse is shown and kept as it is.  Its tooltip says
// all three in words, which is also what a screen reader reads for it.
// UI thread only.

#include "quellix/dui/list.h"
#include "quellix/input/macro_action.h"
#include "quellix/input/pages/macro_pages_host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quellix::input::pages {

class ActionList {
public:
    ActionList(MacroPagesHost& host, std::string prefix);

    int Count() const;
    // -1 when nothing is selected.
    int Selected() const;
    // Quietly; -1 clears the selection.
    void Select(int index);
    void Clear();
    // Inserts before `at` (Count() appends).  The delay label shows
    // `delayLabelMs` when given, else the line's delay.
    void Insert(int at, const std::string& line,
                std::optional<std::uint32_t> delayLabelMs = std::nullopt);
    void Replace(int index, const std::string& line,
                 std::optional<std::uint32_t> delayLabelMs = std::nullopt);
    void Remove(int index);
    std::string Line(int index) const;
    std::vector<std::string> Lines() const;
    // The position of an item of this list, or -1.
    int IndexOf(const dui::CControlUI* item) const;
    // The tooltips again, in the language now loaded.
    void Retranslate();
    // An inert list takes no mouse or keyboard input.
    void SetInert(bool inert);
    bool IsInert() const;

private:
    dui::CListUI* List() const;
    dui::CControlUI* BuildItem(const std::string& line, std::optional<std::uint32_t> delayLabelMs);
    // "A, pressed, 50 ms" in the current language.
    std::string ToolTipOf(const MacroAction& action, std::uint32_t delayMs) const;

    MacroPagesHost& host_;
    std::string prefix_;
};

} // namespace quellix::input::pages
