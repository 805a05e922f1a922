// The macro library on disk: catalogue and macro files, the operations and
// what they leave behind when something is refused.

#include "quellix/input/macro_library.h"
#include "quellix/input/macro_references.h"

#include "quellix/platform/ini_document.h"
#include "quellix/profiles/catalogue.h"
#include "quellix/profiles/profile_file.h"

#include "result_print.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

using device::DeviceKind;
using platform::test::readBytes;
using platform::test::TempDir;
using platform::test::writeBytes;
namespace fs = std::filesystem;

class MacroLibraryTest : public ::testing::Test {
protected:
    TempDir dir;
    MacroLibrary library{DeviceKind::Mouse, dir.path()};

    void addMacros(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(library.add().ok());
        }
    }
    // A fresh library read back from the disk.
    MacroLibrary reloaded() const {
        MacroLibrary again(DeviceKind::Mouse, dir.path());
        EXPECT_TRUE(again.load().ok());
        return again;
    }
};

TEST_F(MacroLibraryTest, AddNamesTheFirstFreeNumberFromCountPlusOne) {
    ASSERT_TRUE(library.load().ok());
    addMacros(3);
    EXPECT_EQ(library.names(), (std::vector<std::string>{"name_1", "name_2", "name_3"}));
    ASSERT_TRUE(library.remove(1).ok());
    EXPECT_FALSE(fs::exists(dir / "name_2.mac"));
    const auto added = library.add();
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(library.names()[static_cast<std::size_t>(*added)], "name_4"); // 3 is taken
    EXPECT_EQ(reloaded().names(), library.names());
    EXPECT_TRUE(fs::exists(dir / "name_4.mac"));
}

TEST_F(MacroLibraryTest, TheFiftyFirstMacroIsRefused) {
    addMacros(kMaxMacros);
    const std::string before = readBytes(library.cataloguePath());
    const auto refused = library.add();
    EXPECT_EQ(refused.result(), Status::TooLarge);
    EXPECT_EQ(readBytes(library.cataloguePath()), before);
    EXPECT_EQ(library.count(), kMaxMacros);
}

TEST_F(MacroLibraryTest, AddReplacesAStrayFileOfTheNewName) {
    writeBytes(dir / "name_1.mac", "[MACROACTIONCOUNT]\ncount=2\n");
    ASSERT_TRUE(library.add().ok());
    const auto file = library.readMacro(0);
    ASSERT_TRUE(file.ok());
    EXPECT_TRUE(file->actions.empty());
}

TEST_F(MacroLibraryTest, RenameRules) {
    addMacros(2);
    const std::vector<std::string> actions = {"5,0,138,4,1,keyboard_key_A"};
    // The same name in other letter case changes nothing.
    ASSERT_TRUE(library.rename(0, "NAME_1", actions).ok());
    EXPECT_EQ(library.names()[0], "name_1");
    // Another macro's name, in any case, is refused.
    EXPECT_EQ(library.rename(0, "Name_2", actions), Status::BadArgument);
    // Names that cannot be file names are refused.
    for (std::string_view bad : {"", "..", "a/b", " lead", "tab\there"}) {
        EXPECT_EQ(library.rename(0, bad, actions), Status::BadArgument) << bad;
    }
    // A file that is not one of ours is not overwritten.
    writeBytes(dir / "stray.mac", "mine");
    EXPECT_EQ(library.rename(0, "stray", actions), Status::BadArgument);
    EXPECT_EQ(readBytes(dir / "stray.mac"), "mine");

    ASSERT_TRUE(library.rename(0, "burst", actions).ok());
    EXPECT_FALSE(fs::exists(dir / "name_1.mac"));
    const auto renamed = reloaded().readMacro(0);
    ASSERT_TRUE(renamed.ok());
    EXPECT_EQ(renamed->name, "burst");
    EXPECT_EQ(renamed->actions, actions);
    EXPECT_EQ(reloaded().names()[0], "burst");
}

TEST_F(MacroLibraryTest, ACatalogueOfTheOriginalPlatformIsRead) {
    // UTF-16LE with BOM, CRLF, a hostile count and a stale key.
    std::string text = "[MACROCOUNT]\r\ncount=2\r\n[MACRONAME]\r\n0=跳\r\n1=b\r\n2=stale\r\n"
                       "[CURSORCOUNT]\r\ncount=99\r\n";
    platform::IniDocument document = platform::IniDocument::parse(text);
    const platform::IniDocument utf16 = [&] {
        platform::IniDocument d(platform::TextEncoding::Utf16LeBom);
        for (const auto& section : document.sectionNames()) {
            for (const auto& [key, value] : document.entries(section)) {
                d.setValue(section, key, value);
            }
        }
        return d;
    }();
    writeBytes(library.cataloguePath(), utf16.serialize());
    ASSERT_TRUE(library.load().ok());
    EXPECT_EQ(library.names(), (std::vector<std::string>{"跳", "b"}));
    EXPECT_EQ(library.catalogue().patterns.size(), 4u); // cut to four

    writeBytes(library.cataloguePath(), "[MACROCOUNT]\ncount=-5\n");
    ASSERT_TRUE(library.load().ok());
    EXPECT_EQ(library.count(), 0);
    writeBytes(library.cataloguePath(), "[MACROCOUNT]\ncount=100000\n");
    ASSERT_TRUE(library.load().ok());
    EXPECT_EQ(library.count(), kMaxMacros);
}

TEST_F(MacroLibraryTest, AMacroFileWithMoreActionsThanAllowedIsRefusedNotCut) {
    writeBytes(dir / "big.cur", "[MACROACTIONCOUNT]\ncount=181\n");
    EXPECT_EQ(readMacroFile(dir / "big.cur", kMaxPatternActions).result(), Status::BadFile);
    writeBytes(dir / "ok.cur", "[MACROACTIONCOUNT]\ncount=180\n");
    const auto ok = readMacroFile(dir / "ok.cur", kMaxPatternActions);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->actions.size(), 180u);
    // A missing file is an empty macro.
    const auto missing = readMacroFile(dir / "none.mac", kMaxMacroActions);
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->actions.empty());
}

TEST_F(MacroLibraryTest, ImportValidatesAndWritesANormalisedFile) {
    writeBytes(dir / "in.mac", "[MACROACTIONCOUNT]\r\ncount=2\r\n[MACROACTION]\r\n"
                               "0= 5,0,138,4,1,keyboard_key_A\r\n1=5,0,10,4,0,keyboard_key_A\r\n"
                               "2=left over\r\n");
    const auto imported = library.importFile(dir / "in.mac");
    ASSERT_TRUE(imported.ok()) << imported.result().describe();
    const auto file = library.readMacro(*imported);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->actions, (std::vector<std::string>{"5,0,138,4,1,keyboard_key_A",
                                                       "5,0,10,4,0,keyboard_key_A"}));
    EXPECT_EQ(file->name, library.names()[0]);

    writeBytes(dir / "bad.mac", "[MACROACTIONCOUNT]\ncount=1\n[MACROACTION]\n0=5,0\n");
    const auto refused = library.importFile(dir / "bad.mac");
    EXPECT_EQ(refused.result(), Status::BadFile);
    EXPECT_EQ(library.count(), 1); // nothing added
    EXPECT_EQ(library.importFile(dir / "absent.mac").result(), Status::FileError);

    ASSERT_TRUE(library.exportFile(0, dir / "out.mac").ok());
    writeBytes(dir / "out2.mac", "old");
    ASSERT_TRUE(library.exportFile(0, dir / "out2.mac").ok());
    EXPECT_EQ(readBytes(dir / "out2.mac"), readBytes(dir / "out.mac"));
}

TEST_F(MacroLibraryTest, PatternsAreCreatedOnceWithoutReplacingEditedFiles) {
    TempDir factory;
    for (int i = 1; i <= kPatternCount; ++i) {
        writeBytes(factory / ("name_" + std::to_string(i) + ".cur"),
                   "factory " + std::to_string(i));
    }
    ASSERT_TRUE(library.load().ok());
    ASSERT_TRUE(library.ensurePatterns(factory.path()).ok());
    EXPECT_EQ(library.catalogue().patterns,
              (std::vector<std::string>{"name_1", "name_2", "name_3", "name_4"}));
    EXPECT_EQ(readBytes(dir / "name_2.cur"), "factory 2");
    writeBytes(dir / "name_2.cur", "edited");
    MacroLibrary again = reloaded();
    ASSERT_TRUE(again.ensurePatterns(factory.path()).ok());
    EXPECT_EQ(readBytes(dir / "name_2.cur"), "edited");
}

TEST(MacroReferences, DeletingAMacroFixesEveryPageAndProfile) {
    KeyBlock defaults = builtInMouseDefaults();
    KeyBlock page = defaults;
    setSlot(page, 1, {0x70, 1, 2});  // macro 2 of 5: goes
    setSlot(page, 3, {0x71, 3, 9});  // macro 4: becomes macro 3
    setSlot(page, 4, {0x70, 0, 0});  // macro 1: stays
    setSlot(page, 41, {0x70, 2, 0}); // the page's last slot counts too
    EXPECT_TRUE(referencesMacro(page, kMouseSlots, 1));
    EXPECT_FALSE(referencesMacro(page, kMouseSlots, 4));
    ASSERT_TRUE(fixMacroReferences(page, defaults, kMouseSlots, 1));
    EXPECT_EQ(*slotOf(page, 1), *slotOf(defaults, 1));
    EXPECT_EQ(*slotOf(page, 3), (KeyAssignment{0x71, 2, 9}));
    EXPECT_EQ(*slotOf(page, 4), (KeyAssignment{0x70, 0, 0}));
    EXPECT_EQ(*slotOf(page, 41), (KeyAssignment{0x70, 1, 0}));

    // The kind's key profiles on disk: each file fixed once, even when the
    // catalogue names it twice.
    TempDir dir;
    const profiles::Catalogue keys(profiles::Family::MouseKeys, dir.path());
    ASSERT_TRUE(keys.setCount(2).ok());
    ASSERT_TRUE(keys.setName(0, "fps").ok());
    ASSERT_TRUE(keys.setName(1, "fps").ok());
    KeyBlock stored = defaults;
    setSlot(stored, 2, {0x70, 4, 0});
    ASSERT_TRUE(profiles::writeProfileFile(dir / "fps.pro", DeviceKind::Mouse, stored).ok());
    ASSERT_TRUE(fixMacroReferencesInProfiles(DeviceKind::Mouse, dir.path(), defaults, 1).ok());
    KeyBlock after{};
    ASSERT_TRUE(profiles::readProfileFile(dir / "fps.pro", profiles::ReadMode::Exact,
                                          DeviceKind::Mouse, after)
                    .ok());
    EXPECT_EQ(*slotOf(after, 2), (KeyAssignment{0x70, 3, 0}));
}

} // namespace
} // namespace quellix::input
