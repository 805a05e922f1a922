#pragma once
// How the key pages write a function's name on a button: the mouse's
// buttons show it as their text and tooltip, the keyboard's picture keys as
// a tooltip that also names the key's factory function, and mark a
// reassigned key with their hot image.

#include "quellix/dui/controls.h"
#include "quellix/input/function_label.h"
#include "quellix/input/pages/key_pages_host.h"

#include <optional>
#include <span>
#include <string>

namespace quellix::input::pages {

// The label in the current language ("LCtrl + A" from its parts).
std::string labelText(const FunctionLabel& label, KeyPagesHost& host);

// Text and tooltip of a mouse button: a single language key stays a
// language key (it follows language changes), anything else is written
// translated.  Nothing for nullopt (the label stays as it was).
void setFunctionLabel(dui::CControlUI& button, const std::optional<FunctionLabel>& label,
                      KeyPagesHost& host);

// A keyboard picture key: its tooltip is the factory function's name, and
// when the key carries another function, "<factory> <Key_Set> <function>"
// with the hot image as its normal image; otherwise the normal image kept
// in the button's user data comes back.
void setPictureKeyLabel(dui::CButtonUI& button, const KeyAssignment& factory,
                        const KeyAssignment& function, std::span<const std::string> macroNames,
                        KeyPagesHost& host);

// `text` with its first "%d" replaced by `number` (a translated message
// with a count; no other conversion is honoured).
std::string withNumber(std::string text, int number);

} // namespace quellix::input::pages
