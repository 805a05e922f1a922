#include "quellix/input/function_label.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

using device::DeviceKind;

struct LabelCase {
    KeyAssignment assignment;
    DeviceKind kind;
    std::optional<std::string> label; // joined; nullopt: unchanged
};

TEST(FunctionLabel, ByFunction) {
    const std::vector<std::string> macros = {"jump", "reload"};
    const LabelCase cases[] = {
        {{0x20, 0, 0x04}, DeviceKind::Mouse, "keyboard_key_A"},
        {{0x00, 0, 0x04}, DeviceKind::Keyboard, "keyboard_key_A"},
        {{0x20, 0x01, 0x04}, DeviceKind::Mouse, "keyboard_key_LCtrl + keyboard_key_A"},
        {{0x20, 0x05, 0}, DeviceKind::Mouse, "keyboard_key_LCtrl + keyboard_key_LAlt"},
        {{0x20, 0x02, 0}, DeviceKind::Keyboard, "keyboard_key_LShift"},
        {{0x20, 0, 0}, DeviceKind::Keyboard, std::nullopt},
        {{0x20, 0, 0xF0}, DeviceKind::Mouse, std::nullopt},
        {{0x10, 0x04, 0}, DeviceKind::Mouse, "mouse_key_middle"},
        {{0x11, 0x12, 0x85}, DeviceKind::Mouse, "mouse_key_right_Swing"},
        {{0x12, 0, 0x05}, DeviceKind::Keyboard, "mouse_key_up_Swing"},
        {{0x13, 3, 0}, DeviceKind::Mouse, "mouse_key_DPI_loop"},
        {{0x14, 255, 1}, DeviceKind::Mouse, "mouse_key_fire_key"},
        {{0x30, 0xE9, 0x00}, DeviceKind::Keyboard, "media_vol_add"},
        {{0x21, 0xE9, 0x00}, DeviceKind::Keyboard, "media_vol_add"},
        {{0x40, 0x02, 0}, DeviceKind::Mouse, "system_sleep"},
        {{0x72, 2, 0}, DeviceKind::Mouse, "GUN_3"},
        {{0x72, 2, 0}, DeviceKind::Keyboard, "close_text"}, // the keyboard has no patterns
        {{0x72, 4, 0}, DeviceKind::Mouse, "close_text"},
        {{0x70, 2, 0}, DeviceKind::Mouse, "close_text"},          // beyond the library
        {{0xA0, 0x02, 0x02}, DeviceKind::Keyboard, std::nullopt}, // Fn: the device's own
        {{0x05, 0x05, 0x05}, DeviceKind::Keyboard, "close_text"},
        {{0x13, 9, 0}, DeviceKind::Mouse, "close_text"},
    };
    for (const auto& c : cases) {
        const auto label = functionLabel(c.assignment, c.kind, macros);
        SCOPED_TRACE(::testing::Message() << int(c.assignment.type) << ',' << int(c.assignment.p1)
                                          << ',' << int(c.assignment.p2));
        ASSERT_EQ(label.has_value(), c.label.has_value());
        if (label) {
            EXPECT_EQ(joinedLabel(*label), *c.label);
            EXPECT_FALSE(label->literal);
        }
    }
    const auto macro = functionLabel({0x71, 1, 5}, DeviceKind::Keyboard, macros);
    ASSERT_TRUE(macro);
    EXPECT_TRUE(macro->literal);
    EXPECT_EQ(joinedLabel(*macro), "reload");
}

} // namespace
} // namespace quellix::input
