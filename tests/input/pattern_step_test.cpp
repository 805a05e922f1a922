// Pointer-pattern steps as the pattern page reads and writes them, and the
// pattern files of the library: import, export and reset.

#include "quellix/input/pattern_step.h"

#include "quellix/input/macro_library.h"

#include "result_print.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

using platform::test::readBytes;
using platform::test::TempDir;
using platform::test::writeBytes;

// A pattern laid out as the factory files are: every step waits 100 ms and
// moves 2 down.
MacroFile factoryLike(std::size_t actions) {
    MacroFile file{"name_2", {}};
    for (std::size_t i = 0; i < actions; ++i) {
        const bool right = i % 2 == 0;
        const int delay = i % 6 == 3 ? 10 : 0;
        const int distance = i % 6 == 5 ? 2 : 0;
        file.actions.push_back(std::to_string(delay) + ",0," + (right ? "4," : "5,") +
                               std::to_string(distance) + ",0," +
                               (right ? "mouse_move_to_right_text" : "mouse_move_to_down_text"));
    }
    return file;
}

TEST(PatternStep, AStepIsWrittenIntoItsThreeActionsOnly) {
    MacroFile file = factoryLike(180);
    const MacroFile before = file;
    // Step 3: delay 125 ms (12 units), 255 right, 7 up.
    ASSERT_TRUE(writePatternStep(file, 2, {125, {255, false}, {7, true}}).ok());
    EXPECT_EQ(file.actions[15], "12,0,5,0,0,mouse_move_to_down_text");
    EXPECT_EQ(file.actions[16], "0,0,4,255,0,mouse_move_to_right_text");
    EXPECT_EQ(file.actions[17], "0,0,133,7,1,mouse_move_to_up_text");
    ASSERT_EQ(file.actions.size(), 180u);
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        if (i < 15 || i > 17) {
            EXPECT_EQ(file.actions[i], before.actions[i]) << i;
        }
    }
    const PatternStepView view = readPatternStep(file, 2);
    EXPECT_EQ(view.delayMs, 120u);
    EXPECT_EQ(view.horizontal, (PatternMove{255, false}));
    EXPECT_EQ(view.vertical, (PatternMove{7, true}));
    // Left is kind 4 with bit 7.
    ASSERT_TRUE(writePatternStep(file, 2, {0, {1, true}, {0, false}}).ok());
    EXPECT_EQ(file.actions[16], "0,0,132,1,1,mouse_move_to_left_text");
}

TEST(PatternStep, AStepBeyondAShortFileExtendsItWithNeutralSteps) {
    MacroFile file = factoryLike(6);
    ASSERT_TRUE(writePatternStep(file, 3, {50, {3, false}, {4, false}}).ok());
    ASSERT_EQ(file.actions.size(), 24u);
    for (std::size_t i = 6; i < 18; ++i) {
        EXPECT_EQ(file.actions[i], neutralPatternAction(i)) << i;
        const PatternStepView neutral = readPatternStep(file, static_cast<int>(i / 6));
        EXPECT_EQ(neutral.delayMs, 0u);
        EXPECT_EQ(neutral.horizontal, (PatternMove{}));
        EXPECT_EQ(neutral.vertical, (PatternMove{}));
    }
    EXPECT_EQ(file.actions[21], "5,0,5,0,0,mouse_move_to_down_text");
    EXPECT_EQ(file.actions[22], "0,0,4,3,0,mouse_move_to_right_text");
    // The last step of a full pattern is 29; there is no 30th.
    MacroFile empty;
    ASSERT_TRUE(writePatternStep(empty, 29, {}).ok());
    EXPECT_EQ(empty.actions.size(), 180u);
    EXPECT_EQ(writePatternStep(empty, 30, {}), Status::BadArgument);
}

TEST(PatternStep, WhatTheFileDoesNotSayIsNotShownAndABadDelayIsNotGuessed) {
    MacroFile file = factoryLike(6);
    file.actions[4] = "0,0,5,9,0,mouse_move_to_down_text"; // not a horizontal move
    file.actions.pop_back();                               // no vertical move
    const PatternStepView view = readPatternStep(file, 0);
    EXPECT_EQ(view.delayMs, 100u);
    EXPECT_FALSE(view.horizontal);
    EXPECT_FALSE(view.vertical);
    EXPECT_FALSE(readPatternStep(file, 4).delayMs);

    file.actions[3] = "broken";
    const MacroFile before = file;
    EXPECT_EQ(writePatternStep(file, 0, {10, {}, {}}), Status::BadFile);
    EXPECT_EQ(file.actions, before.actions);
}

class PatternFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= kPatternCount; ++i) {
            writeBytes(factory / ("name_" + std::to_string(i) + ".cur"),
                       encodeMacroFile(factoryLike(180)));
        }
        ASSERT_TRUE(library.load().ok());
        ASSERT_TRUE(library.ensurePatterns(factory.path()).ok());
    }
    void writePattern(const std::string& name, std::size_t actions) {
        writeBytes(dir / name, encodeMacroFile(factoryLike(actions)));
    }

    TempDir dir, factory;
    MacroLibrary library{device::DeviceKind::Mouse, dir.path()};
};

TEST_F(PatternFilesTest, ImportTakesAtMost180Actions) {
    writePattern("full.cur", 180);
    ASSERT_TRUE(library.importPattern(1, dir / "full.cur").ok());
    const auto imported = library.readPattern(1);
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported->actions.size(), 180u);
    EXPECT_EQ(imported->name, "name_2");

    writePattern("long.cur", 181);
    const std::string before = readBytes(dir / "name_2.cur");
    EXPECT_EQ(library.importPattern(1, dir / "long.cur"), Status::TooLarge);
    EXPECT_EQ(library.importPattern(1, dir / "missing.cur"), Status::FileError);
    writeBytes(dir / "bad.cur", "[MACROACTIONCOUNT]\ncount=1\n[MACROACTION]\n0=x\n");
    EXPECT_EQ(library.importPattern(1, dir / "bad.cur"), Status::BadFile);
    EXPECT_EQ(readBytes(dir / "name_2.cur"), before);
}

TEST_F(PatternFilesTest, ExportReplacesTheTargetAndResetBringsTheFactoryFileBack) {
    MacroFile edited = *library.readPattern(2);
    ASSERT_TRUE(writePatternStep(edited, 0, {500, {9, true}, {9, true}}).ok());
    ASSERT_TRUE(library.savePattern(2, edited).ok());

    writeBytes(dir / "out.cur", "someone else's");
    ASSERT_TRUE(library.exportPattern(2, dir / "out.cur").ok());
    const auto exported = readMacroFile(dir / "out.cur", kMaxPatternActions);
    ASSERT_TRUE(exported.ok());
    EXPECT_EQ(exported->actions, edited.actions);

    ASSERT_TRUE(library.resetPattern(2, factory.path()).ok());
    EXPECT_EQ(readBytes(dir / "name_3.cur"), readBytes(factory / "name_3.cur"));
    EXPECT_EQ(library.resetPattern(2, dir / "nowhere"), Status::FileError);
    EXPECT_EQ(library.savePattern(4, edited), Status::BadArgument);
}

} // namespace
} // namespace quellix::input
