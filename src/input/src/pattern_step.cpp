#include "quellix/input/pattern_step.h"

#include "quellix/input/macro_action.h"

#include <algorithm>

namespace quellix::input {

namespace {

constexpr std::size_t kDelayAction = 3;
constexpr std::size_t kHorizontalAction = 4;
constexpr std::size_t kVerticalAction = 5;

const MouseActionEntry& moveEntry(bool horizontal, bool negative) {
    // Entries 10..13 of the mouse actions: left, right, up, down.
    const std::size_t entry = kFirstMoveEntry + (horizontal ? 0 : 2) + (negative ? 0 : 1);
    return mouseActionTable()[entry];
}

std::optional<MacroAction> actionAt(const MacroFile& file, std::size_t index) {
    if (index >= file.actions.size()) {
        return std::nullopt;
    }
    auto parsed = parseMacroAction(file.actions[index]);
    if (!parsed.ok()) {
        return std::nullopt;
    }
    return std::move(*parsed);
}

std::optional<PatternMove> moveAt(const MacroFile& file, std::size_t index, std::uint8_t kind) {
    const auto a = actionAt(file, index);
    if (!a || a->kind() != kind) {
        return std::nullopt;
    }
    return PatternMove{a->value, (a->code & action::kPressedBit) != 0};
}

std::string moveText(bool horizontal, const PatternMove& move) {
    const MouseActionEntry& entry = moveEntry(horizontal, move.negative);
    MacroAction a;
    a.code = entry.code;
    a.value = move.distance;
    a.pressed = move.negative ? 1 : 0;
    a.label = std::string(entry.label);
    return formatMacroAction(a);
}

} // namespace

PatternStepView readPatternStep(const MacroFile& file, int step) {
    PatternStepView view;
    if (step < 0 || step >= kPatternSteps) {
        return view;
    }
    const std::size_t first = static_cast<std::size_t>(step) * kActionsPerStep;
    if (const auto delay = actionAt(file, first + kDelayAction)) {
        view.delayMs = delay->delayMs();
    }
    view.horizontal = moveAt(file, first + kHorizontalAction, action::kMoveHorizontal);
    view.vertical = moveAt(file, first + kVerticalAction, action::kMoveVertical);
    return view;
}

std::string neutralPatternAction(std::size_t index) {
    // Right and down in turn, as the factory patterns lay their steps out.
    return moveText(index % 2 == 0, PatternMove{});
}

Result writePatternStep(MacroFile& file, int step, const PatternStep& values) {
    if (step < 0 || step >= kPatternSteps) {
        return Result::failure(Status::BadArgument, "no step " + std::to_string(step + 1));
    }
    const std::size_t first = static_cast<std::size_t>(step) * kActionsPerStep;
    const std::size_t delayAt = first + kDelayAction;
    MacroAction delay;
    if (delayAt < file.actions.size()) {
        auto parsed = parseMacroAction(file.actions[delayAt]);
        if (!parsed.ok()) {
            return Result(parsed.result()).context("step " + std::to_string(step + 1));
        }
        delay = std::move(*parsed);
    } else {
        delay = *parseMacroAction(neutralPatternAction(delayAt));
    }
    while (file.actions.size() < first + kActionsPerStep) {
        file.actions.push_back(neutralPatternAction(file.actions.size()));
    }
    delay.setDelayUnits(static_cast<std::uint16_t>(
        std::min<std::uint32_t>(values.delayMs, static_cast<std::uint32_t>(kMaxDelayMs)) / 10));
    file.actions[delayAt] = formatMacroAction(delay);
    file.actions[first + kHorizontalAction] = moveText(true, values.horizontal);
    file.actions[first + kVerticalAction] = moveText(false, values.vertical);
    return Result::success();
}

} // namespace quellix::input
