// The key code table against the keys a Linux keyboard produces, and the
// keyboard picture's layout map.

#include "quellix/input/key_tables.h"

#include <gtest/gtest.h>

#include <set>

namespace quellix::input {
namespace {

struct EvdevCase {
    std::uint16_t evdev;
    std::string_view name;
    KeyAssignment assignment;
};

TEST(KeyCodeTable, PhysicalKeysFindTheirEntries) {
    const EvdevCase cases[] = {
        {96, "Num Enter", {0x20, 0, 0x58}}, // keypad Enter is its own key
        {28, "Enter", {0x20, 0, 0x28}},     {30, "A", {0x20, 0, 0x04}},
        {16, "Q", {0x20, 0, 0x14}},         {50, "M", {0x20, 0, 0x10}},
        {11, "0", {0x20, 0, 0x27}},         {88, "F12", {0x20, 0, 0x45}},
        {86, "K45", {0x20, 0, 0x64}}, // the ISO key
        {127, "App", {0x20, 0, 0x65}},      {99, "Print Scr", {0x20, 0, 0x46}},
        {119, "Pause", {0x20, 0, 0x48}},    {83, "Decimal", {0x20, 0, 0x63}},
        {97, "RCtrl", {0x20, 0x10, 0}},     {100, "RAlt", {0x20, 0x40, 0}},
        {126, "RWin", {0x20, 0x80, 0}},     {55, "Num *", {0x20, 0, 0x55}},
    };
    for (const auto& c : cases) {
        const auto index = findByEvdev(c.evdev);
        ASSERT_TRUE(index) << c.evdev;
        const KeyCodeEntry& entry = keyCodeTable()[*index];
        EXPECT_EQ(entry.name, c.name) << c.evdev;
        EXPECT_EQ(entry.assignment, c.assignment) << c.name;
    }
    EXPECT_FALSE(findByEvdev(0));
    EXPECT_FALSE(findByEvdev(240));
}

TEST(KeyCodeTable, EveryKeyboardKeyHasItsOwnPhysicalKey) {
    std::set<std::uint16_t> seen;
    for (const KeyCodeEntry& entry : keyCodeTable()) {
        if (entry.assignment.type != fn::kKeyboardKey) {
            continue;
        }
        EXPECT_NE(entry.evdev, 0) << entry.name;
        EXPECT_TRUE(seen.insert(entry.evdev).second) << entry.name;
        EXPECT_TRUE(isRecordable(entry));
    }
    EXPECT_EQ(seen.size(), 105u); // 104 keys and the ISO key
    EXPECT_EQ(keyLanguageKey(keyCodeTable()[*findByVirtualKey(0x6E)]), "keyboard_key_Decimal");
    EXPECT_EQ(keyCodeTable()[*findByVirtualKey(0x101)].assignment.p2, 0x58);
}

TEST(KeyCodeTable, ModifierComboEntries) {
    EXPECT_EQ(modifierOfEntry(0), 0);
    EXPECT_EQ(modifierOfEntry(1), 0x01); // LCtrl
    EXPECT_EQ(modifierOfEntry(8), 0x80); // RWin
    EXPECT_EQ(modifierOfEntry(9), 0);
    EXPECT_EQ(modifierEntryOf(0), 0);
    EXPECT_EQ(modifierEntryOf(0x01), 1);
    EXPECT_EQ(modifierEntryOf(0x22), 2); // LShift is the lowest of LShift + RShift
}

// A keyboard whose factory slots follow the picture order, minus a few keys.
KeyBlock defaultsInPictureOrder(std::size_t& count) {
    KeyBlock block = builtInKeyboardDefaults();
    count = 0;
    for (const auto& position : keyboardPictureLayout()) {
        if (position) {
            setSlot(block, count++, *position);
        }
    }
    return block;
}

TEST(KeyboardLayoutMap, MapsPictureKeysToTheSlotsWithTheirDefaults) {
    std::size_t count = 0;
    const KeyBlock defaults = defaultsInPictureOrder(count);
    ASSERT_EQ(count, 106u);
    const KeyboardLayoutMap map = buildKeyboardLayoutMap(defaults, count);
    EXPECT_EQ(map[0], 0);        // Esc
    EXPECT_EQ(map[1], 1);        // F1
    EXPECT_EQ(map[16], kNoSlot); // an empty position is no key, whatever slots hold
    EXPECT_EQ(map[110], 95);     // Fn, the device's own function
    EXPECT_EQ(map[125], 105);    // RWin, last

    // A key beyond the reported key count is not on this keyboard.
    const KeyboardLayoutMap shorter = buildKeyboardLayoutMap(defaults, 105);
    EXPECT_EQ(shorter[125], kNoSlot);

    // A picture key whose expected default no slot holds maps to no slot.
    KeyBlock withoutEsc = defaults;
    setSlot(withoutEsc, 0, {0x05, 0x05, 0x05});
    EXPECT_EQ(buildKeyboardLayoutMap(withoutEsc, count)[0], kNoSlot);
}

TEST(KeyPages, MouseKeyPageWriteCarriesTheFollowingPages) {
    KeyPages pages{};
    for (std::size_t p = 0; p < kKeyPages; ++p) {
        pages[p].fill(static_cast<std::uint8_t>(0x10 * (p + 1)));
    }
    const KeyBlock zero = mouseKeyPageWrite(pages, 0);
    EXPECT_EQ(zero[0], 0x10);
    EXPECT_EQ(zero[125], 0x10);
    EXPECT_EQ(zero[126], 0x20);
    EXPECT_EQ(zero[4 * 126], 0x50);
    EXPECT_EQ(zero[511], 0x50);
    const KeyBlock last = mouseKeyPageWrite(pages, 4);
    EXPECT_EQ(last[0], 0x50);
    EXPECT_EQ(last[511], 0x50); // nothing follows the last page
}

TEST(KeyPages, BuiltInDefaults) {
    const KeyBlock& mouse = builtInMouseDefaults();
    EXPECT_EQ(*slotOf(mouse, 0), (KeyAssignment{0x10, 0x01, 0}));
    EXPECT_EQ(*slotOf(mouse, 5), (KeyAssignment{0x13, 3, 0}));
    EXPECT_EQ(mouse[18], 0x05);
    EXPECT_EQ(mouse[509], 0x05);
    EXPECT_EQ(mouse[510], 0);
    EXPECT_EQ(builtInKeyboardDefaults()[0], 0x05);
    EXPECT_FALSE(slotOf(mouse, kSlotsPerBlock));
}

} // namespace
} // namespace quellix::input
