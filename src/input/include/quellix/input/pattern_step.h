#pragma once
// One step of a pointer-movement pattern as the pattern page edits it.
//
// A pattern file holds up to 30 steps of six actions: step s owns actions
// 6s to 6s+5.  The first three are a fixed part taken from the file as it
// is; action 6s+3 carries the step's delay (its other fields stay as the
// file has them); 6s+4 is the horizontal move and 6s+5 the vertical one,
// both without delay.

#include "quellix/input/macro_library.h"
#include "quellix/platform/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quellix::input {

inline constexpr int kPatternSteps = 30;
inline constexpr std::size_t kActionsPerStep = 6;
// The step editor's delay is in milliseconds, at most this.
inline constexpr int kMaxStepDelayMs = 65535;

struct PatternMove {
    std::uint8_t distance = 0;
    bool negative = false; // left or up
    friend bool operator==(const PatternMove&, const PatternMove&) = default;
};

// What the file has for a step: each part only where its action is there
// and of the expected kind (a missing part leaves the page's control as it
// was).
struct PatternStepView {
    std::optional<std::uint32_t> delayMs; // units x 10
    std::optional<PatternMove> horizontal;
    std::optional<PatternMove> vertical;
};

PatternStepView readPatternStep(const MacroFile& file, int step);

// What the page writes for a step.
struct PatternStep {
    std::uint32_t delayMs = 0; // kept in units of 10 ms, cut down
    PatternMove horizontal;
    PatternMove vertical;
};

// Writes step `step` into the file's actions.  A file that ends before the
// step is first extended with neutral steps (no delay, no movement) up to
// and including it, so that every step the page shows is one the device
// plays.  BadArgument for a step outside 0..29; BadFile when the step's
// delay action does not parse (its other fields would be guessed).
Result writePatternStep(MacroFile& file, int step, const PatternStep& values);

// Action `index` of a neutral step: a move right or down by 0, no delay.
std::string neutralPatternAction(std::size_t index);

} // namespace quellix::input
