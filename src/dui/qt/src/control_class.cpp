#include "control_class.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "quellix/dui/container.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/dui/menu.h"

namespace quellix::dui::qt {

namespace {

template <class T> bool is(const CControlUI& control) {
    return dynamic_cast<const T*>(&control) != nullptr;
}
bool anyControl(const CControlUI&) {
    return true;
}

// Options grouped as page selectors ("page_tab", "kb_subtab", "skin_page")
// are tabs; other groups are radio buttons, and an ungrouped option is a
// check box.
QAccessible::Role optionRole(const CControlUI& control) {
    const CDuiString& group = static_cast<const COptionUI&>(control).GetGroup();
    if (group.empty()) {
        return QAccessible::CheckBox;
    }
    const CDuiString lower = ToLower(group);
    return lower.ends_with("tab") || lower.ends_with("_page") ? QAccessible::PageTab
                                                              : QAccessible::RadioButton;
}

// A control that shows only an image is a graphic, else a text.
QAccessible::Role textRole(const CControlUI& control) {
    return control.GetText().empty() && !control.GetBkImage().empty() ? QAccessible::Graphic
                                                                      : QAccessible::StaticText;
}

using Paint = PaintStyle;
using Value = ValueKind;
using Role = QAccessible::Role;

// Most derived first: the first match is the control's class.
const ControlClass kControlClasses[] = {
    // name, matches, paint, role, roleOf, value, operable
    {"MenuElement", is<CMenuElementUI>, Paint::ListElement, Role::MenuItem, nullptr, Value::None,
     true},
    {"ListElement", is<IListItemUI>, Paint::ListElement, Role::ListItem, nullptr, Value::None,
     true},
    {"Menu", is<CMenuUI>, Paint::Plain, Role::PopupMenu, nullptr, Value::ListSelection, true},
    {"Combo", is<CComboUI>, Paint::Combo, Role::ComboBox, nullptr, Value::ComboText, true},
    {"List", is<CListUI>, Paint::Plain, Role::List, nullptr, Value::ListSelection, true},
    {"TabLayout", is<CTabLayoutUI>, Paint::Plain, Role::LayeredPane, nullptr, Value::None, false},
    {"Container", is<CContainerUI>, Paint::Plain, Role::Grouping, nullptr, Value::None, false},
    {"CheckBox", is<CCheckBoxUI>, Paint::Button, Role::CheckBox, nullptr, Value::None, true},
    {"Option", is<COptionUI>, Paint::Button, Role::RadioButton, optionRole, Value::None, true},
    {"Button", is<CButtonUI>, Paint::Button, Role::Button, nullptr, Value::None, true},
    {"Edit", is<CEditUI>, Paint::Label, Role::EditableText, nullptr, Value::Text, true},
    {"Slider", is<CSliderUI>, Paint::Progress, Role::Slider, nullptr, Value::Slider, true},
    {"Progress", is<CProgressUI>, Paint::Progress, Role::ProgressBar, nullptr, Value::Level, true},
    {"ColorPalette", is<CColorPaletteUI>, Paint::Palette, Role::ColorChooser, nullptr,
     Value::Colour, true},
    {"Label", is<CLabelUI>, Paint::Label, Role::StaticText, textRole, Value::None, false},
    {"Control", anyControl, Paint::Plain, Role::StaticText, textRole, Value::None, false},
};

} // namespace

const ControlClass& ClassOf(const CControlUI& control) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, const ControlClass*> known;
    const std::type_index type(typeid(control));
    std::lock_guard hold(mutex);
    if (const auto it = known.find(type); it != known.end()) {
        return *it->second;
    }
    const ControlClass* found = &kControlClasses[std::size(kControlClasses) - 1];
    for (const ControlClass& entry : kControlClasses) {
        if (entry.matches(control)) {
            found = &entry;
            break;
        }
    }
    known.emplace(type, found);
    return *found;
}

} // namespace quellix::dui::qt
