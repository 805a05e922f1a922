#include "quellix/input/macro_action.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

TEST(MacroAction, ParsesRightToLeftAndKeepsTheLowBits) {
    const auto a = parseMacroAction("12,1,138,4,1,keyboard_key_A");
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a->deviceBytes(), (std::array<std::uint8_t, 4>{0x0C, 0x01, 0x8A, 0x04}));
    EXPECT_EQ(a->delayMs(), 2680u);
    EXPECT_EQ(a->pressed, 1);
    EXPECT_EQ(a->label, "keyboard_key_A");
    EXPECT_EQ(a->kind(), action::kKey);
    EXPECT_EQ(formatMacroAction(*a), "12,1,138,4,1,keyboard_key_A");

    const auto wide = parseMacroAction("300,-1,7, 9 ,65537,");
    ASSERT_TRUE(wide.ok());
    EXPECT_EQ(wide->delayLow, 300 & 0xFF);
    EXPECT_EQ(wide->delayHigh, 0xFF);
    EXPECT_EQ(wide->value, 9);
    EXPECT_EQ(wide->pressed, 1);
    EXPECT_EQ(wide->label, "");
}

TEST(MacroAction, RefusesWhatIsNotAnAction) {
    for (std::string_view text :
         {"", "5,0,10,4,keyboard_key_A", "5,0,x,4,1,keyboard_key_A", "keyboard_key_A", ",,,,,"}) {
        const auto a = parseMacroAction(text);
        EXPECT_EQ(a.result(), Status::BadFile) << text;
        EXPECT_FALSE(a.result().detail().empty());
    }
}

TEST(MacroAction, DelaysAreClampedAndCutToTenMilliseconds) {
    EXPECT_EQ(delayUnitsOf(0), 0);
    EXPECT_EQ(delayUnitsOf(1234), 123);
    EXPECT_EQ(delayUnitsOf(655350), 65535);
    EXPECT_EQ(delayUnitsOf(700000), 65535);
    MacroAction a;
    a.setDelayUnits(delayUnitsOf(700000));
    EXPECT_EQ(a.delayLow, 255);
    EXPECT_EQ(a.delayHigh, 255);
}

TEST(MacroAction, MouseActionTable) {
    const auto table = mouseActionTable();
    EXPECT_EQ(table[0].code, 0x81);
    EXPECT_EQ(table[0].value, 0x01);
    EXPECT_EQ(table[7].value, 0x10); // forward up
    EXPECT_EQ(table[8].value, 0x08); // back down
    EXPECT_EQ(table[kFirstMoveEntry].code, 0x84);
    EXPECT_EQ(table[13].label, "mouse_move_to_down_text");
}

} // namespace
} // namespace quellix::input
