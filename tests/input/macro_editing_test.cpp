// The macro editor's rules without controls: recording keys and buttons
// with their delays, the combos' entries for an action, and moves.

#include "quellix/input/macro_editing.h"

#include "quellix/input/key_tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace quellix::input {
namespace {

constexpr std::uint16_t kKeyA = 30, kKeyB = 48, kLeftShift = 42, kKeypadEnter = 96, kIsoKey = 86,
                        kVolumeUp = 115;

// Feeds a recording and keeps the list as the page does: each action
// appended, the one before it taking the reported delay.
struct Recording {
    explicit Recording(bool fixed) : recorder(fixed) {}
    MacroRecorder recorder;
    std::vector<MacroAction> actions;
    std::vector<std::uint32_t> labelsMs; // the delay labels

    void add(const std::optional<MacroRecorder::Recorded>& recorded) {
        if (!recorded) {
            return;
        }
        if (recorded->previousDelayMs && !actions.empty()) {
            actions.back().setDelayUnits(delayUnitsOf(*recorded->previousDelayMs));
            labelsMs.back() = *recorded->previousDelayMs;
        }
        actions.push_back(recorded->action);
        labelsMs.push_back(0);
    }
    void key(std::uint16_t evdev, bool pressed, std::uint64_t t) {
        add(recorder.key(evdev, pressed, t));
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& a : actions) {
            out.push_back(formatMacroAction(a));
        }
        return out;
    }
};

TEST(MacroRecorder, TypingWithTheFixedDelayGivesFiftyMillisecondsBetweenActions) {
    Recording r(true);
    r.key(kKeyA, true, 1000);
    r.key(kKeyA, false, 1003);
    r.key(kKeyB, true, 2500);
    r.key(kKeyB, false, 2600);
    EXPECT_EQ(r.lines(), (std::vector<std::string>{
                             "5,0,138,4,1,keyboard_key_A", "5,0,10,4,0,keyboard_key_A",
                             "5,0,138,5,1,keyboard_key_B", "0,0,10,5,0,keyboard_key_B"}));
}

TEST(MacroRecorder, MeasuredDelaysAreCutToTenMillisecondsAndClamped) {
    struct Case {
        std::uint64_t gapMs;
        std::uint8_t low, high;
    } cases[] = {{1234, 123, 0}, {700000, 255, 255}, {655350, 255, 255}, {9, 0, 0}, {2680, 12, 1}};
    for (const Case& c : cases) {
        Recording r(false);
        r.key(kKeyA, true, 50); // the time before the first event is not kept
        r.key(kKeyA, false, 50 + c.gapMs);
        ASSERT_EQ(r.actions.size(), 2u);
        EXPECT_EQ(r.actions[0].delayLow, c.low) << c.gapMs;
        EXPECT_EQ(r.actions[0].delayHigh, c.high) << c.gapMs;
        // The label shows the time as measured (clamped), the last action waits 0.
        EXPECT_EQ(r.labelsMs[0], std::min<std::uint64_t>(c.gapMs, kMaxDelayMs)) << c.gapMs;
        EXPECT_EQ(r.actions[1].delayUnits(), 0);
    }
}

TEST(MacroRecorder, KeysMapThroughTheCodeTable) {
    struct Case {
        std::uint16_t evdev;
        std::optional<std::string> line; // the press
    } cases[] = {
        {kLeftShift, "0,0,137,2,1,keyboard_key_LShift"},       // a modifier: kind 9
        {kKeypadEnter, "0,0,138,88,1,keyboard_key_Num Enter"}, // usage 0x58
        {kIsoKey, "0,0,138,100,1,keyboard_key_K45"},           // the ISO key too
        {kVolumeUp, std::nullopt},                             // a consumer key: not playable
        {0x2FF, std::nullopt},                                 // no such key
    };
    for (const Case& c : cases) {
        MacroRecorder recorder(false);
        const auto recorded = recorder.key(c.evdev, true, 0);
        ASSERT_EQ(recorded.has_value(), c.line.has_value()) << c.evdev;
        if (recorded) {
            EXPECT_EQ(formatMacroAction(recorded->action), *c.line);
        }
    }
}

TEST(MacroRecorder, AHeldKeyAndARepeatedButtonEventCountOnce) {
    MacroRecorder recorder(false);
    EXPECT_TRUE(recorder.key(kKeyA, true, 0));
    EXPECT_FALSE(recorder.key(kKeyA, true, 30)); // the key repeats
    EXPECT_TRUE(recorder.key(kKeyA, false, 60));
    EXPECT_TRUE(recorder.key(kKeyA, true, 90)); // pressed again
    const auto left = recorder.button(0x01, true, 100);
    ASSERT_TRUE(left);
    EXPECT_EQ(formatMacroAction(left->action), "0,0,129,1,1,mouse_key_left");
    EXPECT_FALSE(recorder.button(0x01, true, 110));
    const auto back = recorder.button(0x08, false, 120);
    ASSERT_TRUE(back);
    EXPECT_EQ(formatMacroAction(back->action), "0,0,1,8,0,mouse_key_back");
    EXPECT_FALSE(recorder.button(0x40, true, 130)); // no such button
}

TEST(MacroEditor, EveryComboEntryShowsTheActionItMakes) {
    const auto keys = macroKeyEntries();
    ASSERT_EQ(keys.size(), 105u); // the 104 keyboard keys of the table's start and K45
    EXPECT_EQ(keyCodeTable()[keys.back()].name, "K45");
    for (std::size_t e = 0; e < keys.size(); ++e) {
        for (bool pressed : {true, false}) {
            const auto a = keyAction(keys[e], pressed);
            ASSERT_TRUE(a) << e;
            EXPECT_EQ(macroKeyEntryOf(*a), e);
            EXPECT_EQ(withKeyEntry(*a, e), *a);
        }
    }
    for (std::size_t e = 0; e < kMouseActionCount; ++e) {
        EXPECT_EQ(mouseEntryOf(mouseAction(e, 7)), e);
    }
}

TEST(MacroEditor, ChoosingAnEntryKeepsWhatTheActionSays) {
    MacroAction key = *keyAction(8, true); // A pressed
    key.setDelayUnits(300);
    // Another key keeps the press and the delay.
    const MacroAction shift = withKeyEntry(key, 1);
    EXPECT_EQ(formatMacroAction(shift), "44,1,137,2,1,keyboard_key_LShift");
    EXPECT_EQ(formatMacroAction(withPressed(shift, false)), "44,1,9,2,0,keyboard_key_LShift");

    // A move keeps its distance when it turns, a button moves 0.
    MacroAction move = insertedMouseAction(11, 40);
    EXPECT_EQ(formatMacroAction(move), "5,0,4,40,0,mouse_move_to_right_text");
    EXPECT_EQ(formatMacroAction(withMouseEntry(move, 12)), "5,0,133,40,1,mouse_move_to_up_text");
    const MacroAction button = withMouseEntry(move, 2);
    EXPECT_EQ(formatMacroAction(button), "5,0,129,2,1,mouse_key_right");
    EXPECT_EQ(formatMacroAction(withMouseEntry(button, 13)), "5,0,5,0,0,mouse_move_to_down_text");
    EXPECT_EQ(clampDistance(300), 255);
    EXPECT_EQ(clampDelayUnits(70000), 65535);
    EXPECT_EQ(clampDelayUnits(-1), 0);
}

TEST(MacroEditor, MovesStopAtTheEnds) {
    using M = ActionMove;
    struct Case {
        std::size_t from, count;
        M move;
        std::optional<std::size_t> to;
    } cases[] = {
        {0, 3, M::Up, std::nullopt},
        {1, 3, M::Up, 0},
        {2, 3, M::Down, std::nullopt},
        {0, 3, M::Down, 1},
        {2, 3, M::Top, 0},
        {0, 3, M::Top, std::nullopt},
        {0, 3, M::Bottom, 2},
        {2, 3, M::Bottom, std::nullopt},
        {0, 1, M::Down, std::nullopt},
        {3, 3, M::Up, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(movedTo(c.from, c.count, c.move), c.to)
            << c.from << " of " << c.count << " move " << static_cast<int>(c.move);
    }
}

} // namespace
} // namespace quellix::input
