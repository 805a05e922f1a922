#include "quellix/input/function_label.h"

#include "quellix/input/key_tables.h"

namespace quellix::input {
namespace {

FunctionLabel keys(std::vector<std::string> parts) {
    return FunctionLabel{std::move(parts), false};
}
FunctionLabel unknown() {
    return keys({std::string(kUnknownLabel)});
}

// The entry of a list whose p1 (and p2 where asked) match.
std::optional<FunctionLabel> listed(std::span<const FunctionEntry> list,
                                    const KeyAssignment& assignment, bool matchP2) {
    for (const FunctionEntry& entry : list) {
        if (entry.assignment.p1 == assignment.p1 &&
            (!matchP2 || entry.assignment.p2 == assignment.p2)) {
            return keys({std::string(entry.label)});
        }
    }
    return unknown();
}

// A keyboard key: the modifiers' names in table order, then the key's.
std::optional<FunctionLabel> keyboardKey(const KeyAssignment& assignment) {
    const auto table = keyCodeTable();
    std::vector<std::string> parts;
    for (int entry = 1; entry < kModifierEntries; ++entry) {
        if ((assignment.p1 & modifierOfEntry(entry)) != 0) {
            parts.push_back(keyLanguageKey(table[static_cast<std::size_t>(entry - 1)]));
        }
    }
    if (assignment.p2 != 0) {
        const auto key = findByParameters(0, assignment.p2);
        if (!key || table[*key].assignment.type != fn::kKeyboardKey) {
            return std::nullopt;
        }
        parts.push_back(keyLanguageKey(table[*key]));
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    return keys(std::move(parts));
}

} // namespace

std::optional<FunctionLabel> functionLabel(const KeyAssignment& assignment, device::DeviceKind kind,
                                           std::span<const std::string> macroNames) {
    if (isDeviceReserved(assignment.type)) {
        return std::nullopt;
    }
    const bool rightOrDown = (assignment.p2 & 0x80) != 0;
    switch (assignment.type) {
    case fn::kPlainKey:
    case fn::kKeyboardKey:
        return keyboardKey(assignment);
    case fn::kMouseButton:
        return listed(mouseButtonFunctions(), assignment, false);
    case fn::kHorizontalSwing:
        return keys({std::string(horizontalSwingLabels()[rightOrDown ? 1 : 0])});
    case fn::kVerticalSwing:
        return keys({std::string(verticalSwingLabels()[rightOrDown ? 1 : 0])});
    case fn::kDpi:
        return listed(dpiFunctions(), assignment, false);
    case fn::kFireKey:
        return keys({std::string(kFireKeyLabel)});
    case fn::kMultimediaAlias:
    case fn::kMultimedia:
        return listed(multimediaFunctions(), assignment, true);
    case fn::kSystem:
        return listed(systemFunctions(), assignment, true);
    case fn::kMacro:
    case fn::kMacroRepeated:
        if (assignment.p1 < macroNames.size()) {
            return FunctionLabel{{macroNames[assignment.p1]}, true};
        }
        return unknown();
    case fn::kPattern:
        if (kind == device::DeviceKind::Mouse) {
            return listed(patternFunctions(), assignment, false);
        }
        return unknown();
    default:
        return unknown();
    }
}

std::string joinedLabel(const FunctionLabel& label) {
    std::string text;
    for (const std::string& part : label.parts) {
        if (!text.empty()) {
            text += " + ";
        }
        text += part;
    }
    return text;
}

} // namespace quellix::input
