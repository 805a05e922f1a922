#include "quellix/input/key_editor.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

using device::DeviceKind;

constexpr KeyAssignment kDefault{0x10, 0x10, 0}; // a forward button's default

TEST(KeyEditor, ControlsToFunction) {
    struct Case {
        const char* what;
        FunctionControls controls;
        DeviceKind kind;
        std::optional<KeyAssignment> expected;
    };
    auto with = [](int category, auto change) {
        FunctionControls c;
        c.category = category;
        change(c);
        return c;
    };
    const Case cases[] = {
        {"default", with(0, [](auto&) {}), DeviceKind::Mouse, kDefault},
        {"middle button", with(1, [](auto& c) { c.mouseButton = 1; }), DeviceKind::Mouse,
         KeyAssignment{0x10, 0x04, 0}},
        {"swing right 5",
         with(2,
              [](auto& c) {
                  c.horizontalDirection = 1;
                  c.horizontalAmount = 5;
              }),
         DeviceKind::Mouse, KeyAssignment{0x11, 0x00, 0x85}},
        {"swing nibbles",
         with(3,
              [](auto& c) {
                  c.verticalHigh = 3;
                  c.verticalLow = 20;
              }),
         DeviceKind::Mouse, KeyAssignment{0x12, 0x3F, 0x00}},
        {"fire 300",
         with(5,
              [](auto& c) {
                  c.fireSpeed = 300;
                  c.fireCount = 2;
              }),
         DeviceKind::Mouse, KeyAssignment{0x14, 0xFF, 0x02}},
        {"DPI on the keyboard", with(5, [](auto& c) { c.dpi = 2; }), DeviceKind::Keyboard,
         KeyAssignment{0x13, 3, 0}},
        {"no key captured yet", with(6, [](auto&) {}), DeviceKind::Mouse, std::nullopt},
        {"key without modifier",
         with(6,
              [](auto& c) {
                  c.key = KeyAssignment{0x20, 0x01, 0x04};
              }),
         DeviceKind::Mouse, KeyAssignment{0x20, 0, 0x04}},
        {"key with modifier",
         with(6,
              [](auto& c) {
                  c.key = KeyAssignment{0x20, 0x01, 0x04};
                  c.modifier = 1;
              }),
         DeviceKind::Mouse, KeyAssignment{0x20, 0x01, 0x04}},
        {"volume up", with(7, [](auto& c) { c.media = 6; }), DeviceKind::Keyboard,
         KeyAssignment{0x30, 0xE9, 0x00}},
        {"no macro chosen", with(9, [](auto& c) { c.macro = -1; }), DeviceKind::Mouse,
         std::nullopt},
        {"macro mode 2",
         with(9,
              [](auto& c) {
                  c.macro = 3;
                  c.playMode = 2;
              }),
         DeviceKind::Mouse, KeyAssignment{0x70, 3, 2}},
        {"macro repeat 0",
         with(9,
              [](auto& c) {
                  c.macro = 1;
                  c.playMode = 4;
                  c.repeat = 0;
              }),
         DeviceKind::Keyboard, KeyAssignment{0x71, 1, 1}},
        {"pattern 4", with(10, [](auto& c) { c.pattern = 3; }), DeviceKind::Mouse,
         KeyAssignment{0x72, 3, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(functionOf(c.controls, c.kind, kDefault), c.expected) << c.what;
    }
}

TEST(KeyEditor, FunctionToControlsAndBack) {
    const KeyAssignment functions[] = {
        {0x10, 0x02, 0}, {0x11, 0x12, 0x85}, {0x12, 0xF0, 0x7F}, {0x13, 1, 0},
        {0x14, 7, 9},    {0x20, 0, 0x58},    {0x30, 0x83, 0x01}, {0x40, 0x04, 0},
        {0x70, 2, 3},    {0x71, 2, 200},     {0x72, 1, 0},
    };
    for (const KeyAssignment& f : functions) {
        FunctionControls controls;
        const auto entry = showFunction(f, kDefault, DeviceKind::Mouse, 5, controls);
        ASSERT_TRUE(entry);
        EXPECT_EQ(functionOf(controls, DeviceKind::Mouse, kDefault), f) << int(f.type);
    }
    FunctionControls swing;
    showFunction({0x11, 0, 0x85}, kDefault, DeviceKind::Mouse, 0, swing);
    EXPECT_EQ(swing.horizontalAmount, 5);
    EXPECT_EQ(swing.horizontalDirection, 1);
    EXPECT_EQ(swing.category, 2);
}

TEST(KeyEditor, WhatTheControlsShow) {
    FunctionControls c;
    // The slot's default shows as the default category.
    EXPECT_EQ(showFunction(kDefault, kDefault, DeviceKind::Mouse, 0, c), 0);
    // A keyboard key with modifiers: the combo shows the lowest modifier.
    EXPECT_EQ(showFunction({0x20, 0x06, 0x04}, kDefault, DeviceKind::Mouse, 0, c), 6);
    EXPECT_EQ(c.modifier, 2);
    EXPECT_EQ(showFunction({0x20, 0, 0x04}, kDefault, DeviceKind::Keyboard, 0, c), 1);
    // A macro beyond the library: no macro selected.
    EXPECT_EQ(showFunction({0x70, 7, 0}, kDefault, DeviceKind::Mouse, 3, c), 9);
    EXPECT_EQ(c.macro, -1);
    // Device-reserved and unknown codes, patterns on the keyboard: nothing.
    const FunctionControls before = c;
    EXPECT_FALSE(showFunction({0xA0, 2, 2}, kDefault, DeviceKind::Keyboard, 0, c));
    EXPECT_FALSE(showFunction({0x05, 5, 5}, kDefault, DeviceKind::Mouse, 0, c));
    EXPECT_FALSE(showFunction({0x72, 0, 0}, kDefault, DeviceKind::Keyboard, 0, c));
    EXPECT_EQ(c, before);
}

TEST(KeyEditor, CapturedKeys) {
    // Numeric-pad Enter and the main Enter are different keys.
    EXPECT_EQ(capturedKey(96, DeviceKind::Mouse, 0), (KeyAssignment{0x20, 0, 0x58}));
    EXPECT_EQ(capturedKey(28, DeviceKind::Mouse, 0), (KeyAssignment{0x20, 0, 0x28}));
    // The mouse page: the modifier combo gives the bits; a modifier key alone
    // gives usage 0.
    EXPECT_EQ(capturedKey(42, DeviceKind::Mouse, 0), (KeyAssignment{0x20, 0, 0}));
    EXPECT_EQ(capturedKey(30, DeviceKind::Mouse, 1), (KeyAssignment{0x20, 0x01, 0x04}));
    // The keyboard page takes the key's own function.
    EXPECT_EQ(capturedKey(42, DeviceKind::Keyboard, 0), (KeyAssignment{0x20, 0x02, 0}));
    EXPECT_EQ(capturedKey(86, DeviceKind::Keyboard, 0), (KeyAssignment{0x20, 0, 0x64}));
    // Media keys and unknown codes are not keyboard keys.
    EXPECT_FALSE(capturedKey(115, DeviceKind::Mouse, 0));
    EXPECT_FALSE(capturedKey(700, DeviceKind::Keyboard, 0));
}

TEST(KeyEditor, EditClamps) {
    EXPECT_EQ(clampFunctionEdit(11, 300), 255);
    EXPECT_EQ(clampFunctionEdit(12, -4), 0);
    EXPECT_EQ(clampFunctionEdit(15, 128), 127);
    EXPECT_EQ(clampFunctionEdit(19, 16), 15);
    EXPECT_EQ(clampFunctionEdit(25, 0), 1);
    EXPECT_EQ(clampFunctionEdit(25, 999), 255);
}

TEST(KeyEditor, TheOnlyLeftButtonIsGuarded) {
    KeyBlock page = builtInMouseDefaults();
    EXPECT_TRUE(isOnlyLeftButton(page, 0));
    EXPECT_FALSE(isOnlyLeftButton(page, 1));
    setSlot(page, 3, {0x10, 0x01, 0}); // a second left button
    EXPECT_FALSE(isOnlyLeftButton(page, 0));
    EXPECT_FALSE(isOnlyLeftButton(page, 3));
}

} // namespace
} // namespace quellix::input
