// The mouse's pointer-pattern page in the running program: steps chosen
// and edited (each edit in the pattern's file at once), reset, import,
// export, and the four patterns sent to the simulated mouse.

#include "macro_pages_rig.h"

#include "quellix/input/memory_image.h"
#include "quellix/input/pattern_step.h"

namespace quellix::app::test {
namespace {

using device::DeviceKind;
namespace fs = std::filesystem;

class PatternPageTest : public MacroPagesRig {
protected:
    void OpenPatterns() {
        Open({sim::Model::Mouse});
        ShowPage("ms_tab", "ms_cursor_Op_tab");
    }
    input::MacroFile pattern(int n) {
        const auto file = input::readMacroFile(dir(DeviceKind::Mouse) / patternFile(n), 180);
        EXPECT_TRUE(file.ok()) << file.result().describe();
        return file.ok() ? *file : input::MacroFile{};
    }
    std::string shown(const char* edit) { return user().TextOf(edit); }
};

TEST_F(PatternPageTest, AnEditedStepIsInThePatternFileAtOnce) {
    OpenPatterns();
    // Start-up shows step 1 of pattern 1, and the factory files are there.
    EXPECT_TRUE(live_.Selected("ms_gun_op_0"));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_0"));
    EXPECT_TRUE(user().IsEnabled("cursor_edit_layout"));
    EXPECT_EQ(user().TextOf("bullet_select_index"), "1");
    EXPECT_EQ(shown("ms_cursor_delay_eidt"), "100");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(fs::exists(dir(DeviceKind::Mouse) / patternFile(n))) << n;
    }

    // Pattern 2, step 3.
    ASSERT_TRUE(user().Click("ms_gun_op_1"));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_0"));
    ASSERT_TRUE(user().Click("ms_bullet_op_2"));
    EXPECT_EQ(user().TextOf("bullet_select_index"), "3");
    ASSERT_TRUE(user().Type("ms_cursor_x_eidt", "300"));
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "255");
    ASSERT_TRUE(user().Type("ms_cursor_delay_eidt", "125"));
    const input::MacroFile file = pattern(2);
    ASSERT_EQ(file.actions.size(), 180u); // saving keeps the count
    EXPECT_EQ(file.actions[15], "12,0,5,0,0,mouse_move_to_down_text");
    EXPECT_EQ(file.actions[16], "0,0,4,255,0,mouse_move_to_right_text");
    // The direction: left, and its text says so.
    ASSERT_TRUE(user().Click("ms_cursor_x_check"));
    EXPECT_EQ(user().TextOf("ms_cursor_x_check"), text("mouse_move_to_left_text"));
    EXPECT_EQ(pattern(2).actions[16], "0,0,132,255,1,mouse_move_to_left_text");
    // The other patterns are untouched.
    EXPECT_EQ(pattern(1).actions, input::readMacroFile(factory_ / patternFile(1), 180)->actions);

    // Read back: 120 ms, 255 left.
    ASSERT_TRUE(user().Click("ms_bullet_op_0"));
    ASSERT_TRUE(user().Click("bullet_selected_next"));
    ASSERT_TRUE(user().Click("bullet_selected_next"));
    EXPECT_EQ(shown("ms_cursor_delay_eidt"), "120");
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "255");
    EXPECT_TRUE(live_.Selected("ms_cursor_x_check"));

    // A second start keeps the edited file.
    live_.window().Page(ui::Feature::PointerPatterns).StartUp(ui::StartUpStep::Remembered);
    EXPECT_EQ(pattern(2).actions[16], "0,0,132,255,1,mouse_move_to_left_text");
}

TEST_F(PatternPageTest, PreviousAndNextStopAtTheEnds) {
    OpenPatterns();
    ASSERT_TRUE(user().Click("bullet_selected_prev"));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_0"));
    EXPECT_EQ(user().TextOf("bullet_select_index"), "1");
    ASSERT_TRUE(user().Click("ms_bullet_op_29"));
    EXPECT_EQ(user().TextOf("bullet_select_index"), "30");
    ASSERT_TRUE(user().Click("bullet_selected_next"));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_29"));
    EXPECT_EQ(user().TextOf("bullet_select_index"), "30");
    ASSERT_TRUE(user().Click("bullet_selected_prev"));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_28"));
}

TEST_F(PatternPageTest, AStepBeyondAShortFileGrowsIt) {
    write(DeviceKind::Mouse, patternFile(1),
          "[MACROACTIONCOUNT]\ncount=6\n[MACROACTION]\n0=0,0,4,0,0,mouse_move_to_right_text\n"
          "1=0,0,5,0,0,mouse_move_to_down_text\n2=0,0,4,0,0,mouse_move_to_right_text\n"
          "3=20,0,5,0,0,mouse_move_to_down_text\n4=0,0,4,7,0,mouse_move_to_right_text\n"
          "5=0,0,5,8,0,mouse_move_to_down_text\n");
    OpenPatterns();
    EXPECT_EQ(shown("ms_cursor_delay_eidt"), "200");
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "7");
    ASSERT_TRUE(user().Click("ms_bullet_op_3")); // not in the file: the controls stay
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "7");
    EXPECT_EQ(pattern(1).actions.size(), 6u);
    ASSERT_TRUE(user().Type("ms_cursor_y_eidt", "9"));
    const input::MacroFile grown = pattern(1);
    ASSERT_EQ(grown.actions.size(), 24u);
    EXPECT_EQ(grown.actions[8], input::neutralPatternAction(8));
    EXPECT_EQ(grown.actions[21], "20,0,5,0,0,mouse_move_to_down_text");
    EXPECT_EQ(grown.actions[22], "0,0,4,7,0,mouse_move_to_right_text");
    EXPECT_EQ(grown.actions[23], "0,0,5,9,0,mouse_move_to_down_text");
}

TEST_F(PatternPageTest, ImportTakes180ActionsAndExportAndResetReplaceFiles) {
    OpenPatterns();
    const fs::path outside = folder_.path() / "outside";
    fs::create_directories(outside);
    auto patternText = [](std::size_t actions, int distance) {
        std::string text =
            "[MACROACTIONCOUNT]\ncount=" + std::to_string(actions) + "\n[MACROACTION]\n";
        for (std::size_t i = 0; i < actions; ++i) {
            text += std::to_string(i) + "=0,0,4," + std::to_string(distance) +
                    ",0,mouse_move_to_right_text\n";
        }
        return text;
    };
    std::ofstream(outside / "full.cur") << patternText(180, 3);
    std::ofstream(outside / "long.cur") << patternText(181, 4);
    auto& backend = live_.backend();

    backend.QueueFileDialogAnswer((outside / "full.cur").string());
    ASSERT_TRUE(user().Click("ms_bulletdate_import_btn"));
    EXPECT_EQ(backend.FileDialogRequests().back().defaultExtension, "cur");
    EXPECT_EQ(pattern(1).actions.size(), 180u);
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "3");

    const std::string before = platform::test::readBytes(dir(DeviceKind::Mouse) / patternFile(1));
    backend.QueueFileDialogAnswer((outside / "long.cur").string());
    ASSERT_TRUE(user().Click("ms_bulletdate_import_btn"));
    EXPECT_EQ(boxes(text("message_text_18")), 1);
    EXPECT_EQ(platform::test::readBytes(dir(DeviceKind::Mouse) / patternFile(1)), before);

    std::ofstream(outside / "out.cur") << "someone else's";
    backend.QueueFileDialogAnswer((outside / "out.cur").string());
    ASSERT_TRUE(user().Click("ms_bulletdate_export_btn"));
    EXPECT_NE(backend.FileDialogRequests().back().options & dui::OFN_OVERWRITEPROMPT, 0u);
    EXPECT_EQ(input::readMacroFile(outside / "out.cur", 180)->actions, pattern(1).actions);

    ASSERT_TRUE(user().Click("ms_bullet_op_5"));
    ASSERT_TRUE(user().Click("ms_bulletdate_reset_btn"));
    EXPECT_EQ(platform::test::readBytes(dir(DeviceKind::Mouse) / patternFile(1)),
              platform::test::readBytes(factory_ / patternFile(1)));
    EXPECT_TRUE(live_.Selected("ms_bullet_op_0"));
    EXPECT_EQ(shown("ms_cursor_x_eidt"), "0");
}

TEST_F(PatternPageTest, SaveSendsTheFourPatternsToTheMouse) {
    OpenPatterns();
    ASSERT_TRUE(user().Type("ms_cursor_x_eidt", "42"));
    const auto sent = input::patternImage(library(DeviceKind::Mouse), 3072);
    ASSERT_TRUE(sent.ok());
    ASSERT_TRUE(user().Click("ms_bulletdate_save_btn"));
    auto pointerMemory = [&] {
        return live_.simulator().memory(sim::Model::Mouse, sim::Region::Pointer, 0, sent->size());
    };
    ASSERT_TRUE(live_.WaitFor([&] { return pointerMemory() == *sent; }));

    // A mouse with less room for patterns: refused with the reason before
    // anything is sent (the edit below would change what the mouse holds).
    ASSERT_TRUE(user().Type("ms_cursor_x_eidt", "43"));
    {
        std::lock_guard hold(live_.window().Session(DeviceKind::Mouse).lock);
        live_.window().Configs().mouse.info[7] = 8;
    }
    // A click while the first save is still under way is not taken.
    ASSERT_TRUE(live_.WaitFor([&] {
        return user().Click("ms_bulletdate_save_btn") &&
               boxes(text("message_pattern_upload_failed")) > 0;
    }));
    EXPECT_EQ(boxes(text("message_pattern_upload_failed")), 1);
    live_.WaitFor([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(pointerMemory(), *sent);
}

} // namespace
} // namespace quellix::app::test
