#include "key_labels.h"

namespace quellix::input::pages {

std::string labelText(const FunctionLabel& label, KeyPagesHost& host) {
    if (label.literal) {
        return label.parts.empty() ? std::string() : label.parts.front();
    }
    std::string text;
    for (const std::string& part : label.parts) {
        if (!text.empty()) {
            text += " + ";
        }
        text += host.Translate(part);
    }
    return text;
}

void setFunctionLabel(dui::CControlUI& button, const std::optional<FunctionLabel>& label,
                      KeyPagesHost& host) {
    if (!label) {
        return;
    }
    const bool key = !label->literal && label->parts.size() == 1;
    const std::string text = key ? label->parts.front() : labelText(*label, host);
    button.SetResourceText(key);
    button.SetText(text);
    button.SetToolTip(text);
}

void setPictureKeyLabel(dui::CButtonUI& button, const KeyAssignment& factory,
                        const KeyAssignment& function, std::span<const std::string> macroNames,
                        KeyPagesHost& host) {
    const auto factoryLabel = functionLabel(factory, device::DeviceKind::Keyboard, macroNames);
    const auto label = functionLabel(function, device::DeviceKind::Keyboard, macroNames);
    const std::string factoryText = factoryLabel ? labelText(*factoryLabel, host) : std::string();
    button.SetResourceText(false);
    if (function == factory || label == factoryLabel) {
        button.SetToolTip(factoryText);
        button.SetNormalImage(button.GetUserData());
        return;
    }
    std::string tip = factoryText;
    tip += (tip.empty() ? "" : " ") + host.Translate("Key_Set");
    if (label) {
        tip += " " + labelText(*label, host);
    }
    button.SetToolTip(tip);
    button.SetNormalImage(button.GetHotImage());
}

std::string withNumber(std::string text, int number) {
    if (const std::size_t at = text.find("%d"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(number));
    }
    return text;
}

} // namespace quellix::input::pages
