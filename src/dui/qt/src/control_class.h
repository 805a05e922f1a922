#pragma once
// What the Qt view does with each class of control, in one table
// (kControlClasses in control_class.cpp): how it is painted, the role a
// screen reader hears, and the value it exposes.  The actions follow from
// the role (ActionsOf).
//
// A control class that the view must treat unlike its base class gets one
// entry there; a class derived from a listed one that looks and behaves
// like it (the program's custom controls) needs none.

#include <QAccessible>

#include "quellix/dui/control.h"

namespace quellix::dui::qt {

enum class PaintStyle {
    Plain,       // background and border only (containers, bare controls)
    Label,       // a text with its colours (labels, texts, edits)
    Button,      // status images and colours (buttons, options, check boxes)
    Progress,    // a filled track, a thumb on sliders
    Palette,     // the colour palette
    Combo,       // the closed combo with its arrow
    ListElement, // a list or menu element with its selection overlay
};

enum class ValueKind {
    None,
    Level,         // a progress bar's value, read only
    Slider,        // a slider's value, set as a drag to it
    Colour,        // a palette's colour as 0xRRGGBB, set as a pick
    Text,          // an edit's text (text and editable text interfaces)
    ComboText,     // the selected element's text
    ListSelection, // the selected element's name
};

struct ControlClass {
    const char* name;
    // Whether a control is of this class or derives from it.
    bool (*matches)(const CControlUI& control);
    PaintStyle paint;
    // The role; `roleOf` decides instead where the instance matters (an
    // option's group, a control showing only an image).
    QAccessible::Role role;
    QAccessible::Role (*roleOf)(const CControlUI& control);
    ValueKind value;
    // A control the user operates: named by the label before it when it
    // has no text, a stop for the search of that label.
    bool operable;
};

// The entry of the control's class: the first entry, most derived first,
// that matches it, remembered per C++ class.  UI thread.
const ControlClass& ClassOf(const CControlUI& control);

} // namespace quellix::dui::qt
