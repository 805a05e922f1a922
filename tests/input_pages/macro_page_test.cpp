// The macro pages in the running program, driven as a user would: the
// library's names, recording through the window's capture, the action
// editor, and what each step leaves in the data folder and on the keys.

#include "macro_pages_rig.h"

#include "quellix/dui/raw_input.h"
#include "quellix/input/capture.h"
#include "quellix/input/key_assignment.h"
#include "quellix/profiles/families.h"
#include "quellix/profiles/profile_file.h"

namespace quellix::app::test {
namespace {

using device::DeviceKind;
namespace fs = std::filesystem;

constexpr std::uint32_t kKeyA = 30, kKeyB = 48;

class MacroPageTest : public MacroPagesRig {
protected:
    void OpenMouse() {
        Open();
        ShowPage("ms_tab", "ms_macro_Op_tab");
    }
    // A key of the window's keyboard, pressed or released at `timeMs`.
    void key(std::uint32_t evdev, bool pressed, std::uint64_t timeMs) {
        live_.window().GetPaintManager().RawKey({evdev + 8, pressed, false, timeMs});
        live_.backend().Pump();
    }
    void button(dui::MouseButton which, bool pressed, std::uint64_t timeMs) {
        auto* area = find("ms_macro_record_area");
        ASSERT_NE(area, nullptr);
        live_.window().GetPaintManager().RawButton(
            {which, pressed, area->GetPos().centre(), timeMs});
        live_.backend().Pump();
    }
    void setOption(const char* name, bool on) {
        auto* option = live_.window().FindControl<dui::COptionUI>(name);
        ASSERT_NE(option, nullptr);
        if (option->IsSelected() != on) {
            ASSERT_TRUE(user().Click(name));
        }
    }
    std::string editText(const char* name) { return user().TextOf(name); }
};

TEST_F(MacroPageTest, NamesComeFromCountPlusOneAndTheFiftyFirstIsRefused) {
    OpenMouse();
    EXPECT_FALSE(user().IsEnabled("ms_macro_btn_redio")); // nothing to record into yet
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(user().Click("ms_macro_btn_name_add"));
    }
    EXPECT_EQ(itemsOf("ms_MacroName_list"),
              (std::vector<std::string>{"name_1", "name_2", "name_3"}));
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "name_3");
    EXPECT_TRUE(user().IsEnabled("ms_macro_btn_redio"));
    // The key page's macro chooser follows.
    EXPECT_EQ(itemsOf("ms_key_fct_combo_23"), itemsOf("ms_MacroName_list"));

    ASSERT_TRUE(user().SelectItem("ms_MacroName_list", 1));
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "name_2");
    confirmNextBox(); // "the macro will be discarded"
    ASSERT_TRUE(user().Click("ms_macro_btn_name_sub"));
    EXPECT_EQ(boxes(text("message_text_2")), 0); // no key plays it
    EXPECT_FALSE(fs::exists(dir(DeviceKind::Mouse) / "name_2.mac"));
    ASSERT_TRUE(user().Click("ms_macro_btn_name_add"));
    // count + 1 = 3 is taken, so 4.
    EXPECT_EQ(itemsOf("ms_MacroName_list"),
              (std::vector<std::string>{"name_1", "name_3", "name_4"}));
    EXPECT_EQ(library(DeviceKind::Mouse).names(), itemsOf("ms_MacroName_list"));
    EXPECT_EQ(itemsOf("ms_key_fct_combo_23"), itemsOf("ms_MacroName_list"));

    // Fifty is the most a library holds.
    std::vector<std::string> names;
    for (int i = 0; i < input::kMaxMacros; ++i) {
        names.push_back("m" + std::to_string(i));
    }
    writeLibrary(DeviceKind::Mouse, names);
    ASSERT_TRUE(user().Click("ms_macro_btn_name_add"));
    EXPECT_EQ(boxes("50"), 1);
    EXPECT_EQ(library(DeviceKind::Mouse).count(), input::kMaxMacros);
}

TEST_F(MacroPageTest, ARecordingKeepsMeasuredDelaysInTenMillisecondUnits) {
    writeLibrary(DeviceKind::Mouse, {"burst"});
    OpenMouse();
    setOption("ms_macro_check_time", false); // measured delays
    ASSERT_TRUE(user().Click("ms_macro_btn_deleteall"));
    ASSERT_TRUE(user().Click("ms_macro_btn_redio"));
    EXPECT_TRUE(live_.window().Capture().armed());
    EXPECT_FALSE(user().IsEnabled("ms_macro_btn_save"));
    EXPECT_FALSE(user().IsEnabled("ms_macro_check_time"));
    EXPECT_EQ(user().TextOf("ms_macro_btn_redio"), text("macro_btn_stop_redio_text"));
    key(kKeyA, true, 5000); // the wait before the first key is not kept
    key(kKeyA, false, 6234);
    button(dui::MouseButton::Left, true, 706234);
    button(dui::MouseButton::Left, false, 706300);
    key(kKeyB, true, 706310);
    key(kKeyB, false, 706320);
    ASSERT_TRUE(user().Click("ms_macro_btn_redio")); // stop
    EXPECT_FALSE(live_.window().Capture().armed());
    EXPECT_TRUE(user().IsEnabled("ms_macro_btn_save"));
    const std::string press = text("macro_key_down_text");
    // Delays as measured until the macro is read again.
    const auto rows = actionRows("ms_Macro_list");
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{text("keyboard_key_A"), "", "1234"}));
    EXPECT_EQ(rows[1][2], "655350");
    EXPECT_EQ(rows[2][0], text("mouse_key_left"));
    EXPECT_EQ(rows[5][2], "0");
    ASSERT_TRUE(user().Click("ms_macro_btn_save"));
    EXPECT_FALSE(user().IsShown("ms_macro_tab_saveorcancel"));
    EXPECT_EQ(
        actionsOf(DeviceKind::Mouse, "burst"),
        (std::vector<std::string>{"123,0,138,4,1,keyboard_key_A", "255,255,10,4,0,keyboard_key_A",
                                  "6,0,129,1,1,mouse_key_left", "1,0,1,1,0,mouse_key_left",
                                  "1,0,138,5,1,keyboard_key_B", "0,0,10,5,0,keyboard_key_B"}));
    // Read again: the label shows what the file keeps.
    ASSERT_TRUE(user().Click("ms_macro_btn_name_add"));
    ASSERT_TRUE(user().SelectItem("ms_MacroName_list", 0));
    EXPECT_EQ(actionRows("ms_Macro_list")[0][2], "1230");
    // Each item says what it is in words (what a screen reader reads).
    auto* list = dynamic_cast<dui::CContainerUI*>(find("ms_Macro_list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemAt(0)->GetToolTip(),
              text("keyboard_key_A") + ", " + press + ", 1230 " + text("unit_ms"));
    // And in the language the user switches to.
    for (auto [file, language] :
         {std::pair{"lan_en.xml", "en"}, std::pair{"lan_cn.xml", "cn_zh"}}) {
        live_.SwitchLanguage(file, language);
        EXPECT_EQ(list->GetItemAt(0)->GetToolTip(), text("keyboard_key_A") + ", " +
                                                        text("macro_key_down_text") + ", 1230 " +
                                                        text("unit_ms"))
            << language;
    }
}

TEST_F(MacroPageTest, TheActionEditorClampsAndMovesAndAnEditKeepsThePage) {
    writeLibrary(DeviceKind::Mouse, {"one", "two"});
    OpenMouse();
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "two"); // the last is selected
    ASSERT_TRUE(user().Click("ms_macro_btn_shubiao"));
    EXPECT_TRUE(user().IsShown("ms_MacroMouseEvent"));
    ASSERT_TRUE(user().Type("ms_mouse_x_left_edit", "300"));
    EXPECT_EQ(editText("ms_mouse_x_left_edit"), "255");
    ASSERT_TRUE(user().Click("ms_macro_inset_moveleftkey_btn"));
    EXPECT_TRUE(user().IsShown("ms_macro_tab_saveorcancel"));
    // Nothing was selected: the move goes to the top.
    EXPECT_EQ(actionRows("ms_Macro_list")[0],
              (std::vector<std::string>{text("mouse_move_to_left_text"), "255", "50"}));
    // The insert panels open one at a time.
    ASSERT_TRUE(user().Click("ms_macro_inset_rightkey_btn"));
    ASSERT_TRUE(user().Click("ms_macro_inset_rightkeydown_btn"));
    EXPECT_EQ(actionRows("ms_Macro_list")[0][0], text("mouse_key_right"));

    // Open the key action (now third) and edit it.
    ASSERT_TRUE(user().ClickItem("ms_Macro_list", 2));
    auto* tab = live_.window().FindControl<dui::CTabLayoutUI>("ms_tab_macro_edit");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_EQ(user().TextOf("ms_macro_combo_keyselect"), text("keyboard_key_A"));
    EXPECT_EQ(user().TextOf("ms_macro_combo_upordown"), text("macro_key_down_text"));
    ASSERT_TRUE(user().SelectItem("ms_macro_combo_upordown", 0)); // release
    ASSERT_TRUE(user().Type("ms__macro_edit_ActionDelay", "70000"));
    EXPECT_EQ(editText("ms__macro_edit_ActionDelay"), "65535");
    EXPECT_EQ(actionRows("ms_Macro_list")[2][2], "655350");
    // Move it to the top, then down one.
    ASSERT_TRUE(user().Click("ms_macro_btn_uptop"));
    ASSERT_TRUE(user().Click("ms_macro_btn_down"));
    ASSERT_TRUE(user().Click("ms_macro_btn_down"));
    ASSERT_TRUE(user().Click("ms_macro_btn_down")); // already the last: stays
    // The move becomes a move up and keeps its distance.
    ASSERT_TRUE(user().ClickItem("ms_Macro_list", 1));
    EXPECT_EQ(tab->GetCurSel(), 2);
    EXPECT_EQ(editText("ms_macro_edit_mou_pointer_skewing"), "255");
    ASSERT_TRUE(user().SelectItem("ms_macro_combo_mouselect", 12));
    ASSERT_TRUE(user().Type("ms_macro_edit_mou_pointer_skewing", "300"));
    EXPECT_EQ(editText("ms_macro_edit_mou_pointer_skewing"), "255");

    // While the edit is open the library and the page stay as they are.
    ASSERT_TRUE(user().Click("ms_macro_btn_shubiao")); // back to the names
    EXPECT_TRUE(user().IsShown("ms_MacroName"));
    ASSERT_TRUE(user().Click("ms_macro_btn_name_add"));
    EXPECT_EQ(boxes(text("message_text_3")), 1);
    EXPECT_FALSE(user().SelectItem("ms_MacroName_list", 0)); // the list is locked
    ASSERT_TRUE(user().Click("kb_tab"));
    EXPECT_EQ(boxes(text("message_text_3")), 2);
    EXPECT_TRUE(live_.Selected("ms_macro_Op_tab"));

    ASSERT_TRUE(user().Click("ms_macro_btn_save"));
    EXPECT_EQ(actionsOf(DeviceKind::Mouse, "two"),
              (std::vector<std::string>{"5,0,129,2,1,mouse_key_right",
                                        "5,0,133,255,1,mouse_move_to_up_text",
                                        "255,255,10,4,0,keyboard_key_A"}));

    // Cancel brings the file's actions back.
    ASSERT_TRUE(user().ClickItem("ms_Macro_list", 0));
    ASSERT_TRUE(user().Click("ms_macro_btn_delete"));
    EXPECT_EQ(actionRows("ms_Macro_list").size(), 2u);
    ASSERT_TRUE(user().Click("ms_macro_btn_cancel"));
    EXPECT_EQ(actionRows("ms_Macro_list").size(), 3u);
    EXPECT_TRUE(user().SelectItem("ms_MacroName_list", 0));
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "one");
}

TEST_F(MacroPageTest, DeletingMacroTwoOfFiveMovesTheKeysOnLaterMacrosDown) {
    writeLibrary(DeviceKind::Mouse, {"m1", "m2", "m3", "m4", "m5"});
    write(DeviceKind::Mouse, "msProfile.ini",
          "[PROFILEDEVICECOUNT]\ncount=1\n[PROFILEDEVICENAME]\n0=profile1\n"
          "[PROFILEDEVICESELECT]\nselect=0\n");
    OpenMouse();
    auto& configs = live_.window().Configs();
    auto slot = [&](std::size_t page, std::size_t s) {
        std::lock_guard hold(live_.window().Session(DeviceKind::Mouse).lock);
        return *input::slotOf(configs.mouse.keyPages[page], s);
    };
    {
        std::lock_guard hold(live_.window().Session(DeviceKind::Mouse).lock);
        input::setSlot(configs.mouse.keyPages[0], 3, {0x70, 3, 0}); // macro 4
        input::setSlot(configs.mouse.keyPages[2], 4, {0x71, 1, 5}); // macro 2
    }
    ASSERT_TRUE(calls_->saveMouseDevice().ok());
    live_.window().Page(ui::Feature::KeyAssignment).Refresh(DeviceKind::Mouse);
    live_.backend().Pump();
    EXPECT_EQ(user().TextOf("ms_key_3"), "m4");

    ASSERT_TRUE(user().SelectItem("ms_MacroName_list", 1));
    // Not confirmed: nothing goes.
    ASSERT_TRUE(user().Click("ms_macro_btn_name_sub"));
    EXPECT_EQ(boxes(text("message_text_2")), 1);
    EXPECT_EQ(library(DeviceKind::Mouse).count(), 5);

    confirmNextBox(); // the keys go back to their defaults
    confirmNextBox(); // the macro is discarded
    ASSERT_TRUE(user().Click("ms_macro_btn_name_sub"));
    EXPECT_EQ(library(DeviceKind::Mouse).names(),
              (std::vector<std::string>{"m1", "m3", "m4", "m5"}));
    EXPECT_EQ(slot(0, 3), (input::KeyAssignment{0x70, 2, 0}));
    EXPECT_EQ(slot(2, 4), *input::slotOf(configs.mouse.defaultKeys, 4));
    EXPECT_EQ(user().TextOf("ms_key_3"), "m4");
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "m1"); // the first is selected
    // The profile on disk follows.
    const auto path = profiles::savePath(profiles::Family::MouseDevice, dir(DeviceKind::Mouse));
    std::vector<std::uint8_t> payload(
        profiles::familyInfo(profiles::Family::MouseDevice).payloadBytes);
    ASSERT_TRUE(
        profiles::readProfileFile(path, profiles::ReadMode::Exact, DeviceKind::Mouse, payload)
            .ok());
    EXPECT_EQ((std::vector<std::uint8_t>(payload.begin() + 9, payload.begin() + 12)),
              (std::vector<std::uint8_t>{0x70, 2, 0}));
}

TEST_F(MacroPageTest, RenameKeepsNamesApartWhateverTheirCase) {
    writeLibrary(DeviceKind::Mouse, {"name_1", "name_2"});
    OpenMouse();
    ASSERT_TRUE(user().SelectItem("ms_MacroName_list", 0));
    // The same name in other letter case changes nothing.
    ASSERT_TRUE(user().Type("ms_macro_edit_macroname", "NAME_1"));
    ASSERT_TRUE(user().Click("ms_macro_btn_savemacroname"));
    EXPECT_EQ(library(DeviceKind::Mouse).names()[0], "name_1");
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "name_1");
    // Another macro's name in other case is refused and the name comes back.
    ASSERT_TRUE(user().Type("ms_macro_edit_macroname", "Name_2"));
    ASSERT_TRUE(user().Click("ms_macro_btn_savemacroname"));
    EXPECT_EQ(boxes(text("message_text_5")), 1);
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "name_1");
    // A name that cannot be a file name is refused with the reason.
    ASSERT_TRUE(user().Type("ms_macro_edit_macroname", "a/b"));
    ASSERT_TRUE(user().Click("ms_macro_btn_savemacroname"));
    EXPECT_EQ(boxes(text("message_macro_rename_failed")), 1);
    EXPECT_EQ(editText("ms_macro_edit_macroname"), "name_1");
    // Leaving the edit renames.
    ASSERT_TRUE(user().Type("ms_macro_edit_macroname", "burst"));
    ASSERT_TRUE(user().Focus("ms_macro_btn_name_add"));
    EXPECT_EQ(library(DeviceKind::Mouse).names(), (std::vector<std::string>{"burst", "name_2"}));
    EXPECT_EQ(itemsOf("ms_MacroName_list"), library(DeviceKind::Mouse).names());
    EXPECT_EQ(itemsOf("ms_key_fct_combo_23"), library(DeviceKind::Mouse).names());
    EXPECT_TRUE(fs::exists(dir(DeviceKind::Mouse) / "burst.mac"));
    EXPECT_FALSE(fs::exists(dir(DeviceKind::Mouse) / "name_1.mac"));
}

TEST_F(MacroPageTest, ImportIsCheckedAndExportReplacesTheChosenFile) {
    writeLibrary(DeviceKind::Mouse, {"one"});
    OpenMouse();
    const fs::path outside = folder_.path() / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "good.mac")
        << "[MACROACTIONCOUNT]\ncount=2\n[MACROACTION]\n0=5,0,138,4,1,keyboard_key_A\n"
           "1=0,0,10,4,0,keyboard_key_A\n";
    std::ofstream(outside / "bad.mac") << "[MACROACTIONCOUNT]\ncount=1\n[MACROACTION]\n0=5,0\n";
    auto& backend = live_.backend();

    backend.QueueFileDialogAnswer((outside / "good.mac").string());
    ASSERT_TRUE(user().Click("ms_macro_btn_import"));
    const auto& request = backend.FileDialogRequests().back();
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.initialDirectory, dir(DeviceKind::Mouse).string());
    EXPECT_EQ(request.defaultExtension, "mac");
    EXPECT_EQ(itemsOf("ms_MacroName_list"), (std::vector<std::string>{"one", "name_2"}));
    EXPECT_EQ(actionRows("ms_Macro_list").size(), 2u);

    backend.QueueFileDialogAnswer((outside / "bad.mac").string());
    ASSERT_TRUE(user().Click("ms_macro_btn_import"));
    EXPECT_EQ(boxes(text("message_macro_import_failed")), 1);
    EXPECT_EQ(library(DeviceKind::Mouse).count(), 2);

    std::ofstream(outside / "out.mac") << "someone else's";
    backend.QueueFileDialogAnswer((outside / "out.mac").string());
    ASSERT_TRUE(user().Click("ms_macro_btn_export"));
    EXPECT_TRUE(backend.FileDialogRequests().back().save);
    EXPECT_NE(backend.FileDialogRequests().back().options & dui::OFN_OVERWRITEPROMPT, 0u);
    const auto exported = input::readMacroFile(outside / "out.mac", 10);
    ASSERT_TRUE(exported.ok()) << exported.result().describe();
    EXPECT_EQ(exported->actions, actionsOf(DeviceKind::Mouse, "name_2"));
    // Cancelled dialogs change nothing.
    ASSERT_TRUE(user().Click("ms_macro_btn_import"));
    EXPECT_EQ(library(DeviceKind::Mouse).count(), 2);
}

TEST_F(MacroPageTest, TheKeyboardPageRecordsAndAsksForASaveBeforeAnotherMacro) {
    writeLibrary(DeviceKind::Keyboard, {"k1", "k2"});
    Open();
    ShowPage("kb_tab", "kb_macro_Op_tab");
    ASSERT_TRUE(user().Click("kb_macro_btn_deleteall"));
    ASSERT_TRUE(user().Click("kb_macro_btn_redio"));
    ASSERT_EQ(live_.window().Capture().mode(), input::CaptureMode::KeyboardMacro);
    key(kKeyB, true, 10);
    key(kKeyB, false, 20);
    ASSERT_TRUE(user().Click("kb_macro_btn_redio"));
    EXPECT_EQ(actionRows("kb_Macro_list").size(), 2u);
    // Choosing another macro now says to save or cancel first.
    auto* names = live_.window().FindControl<dui::CListUI>("kb_MacroName_list");
    ASSERT_NE(names, nullptr);
    names->SelectItem(0, false, true);
    live_.backend().Pump();
    EXPECT_EQ(boxes(text("message_text_3")), 1);
    EXPECT_EQ(names->GetCurSel(), 1);
    ASSERT_TRUE(user().Click("kb_macro_btn_save"));
    EXPECT_EQ(
        actionsOf(DeviceKind::Keyboard, "k2"),
        (std::vector<std::string>{"5,0,138,5,1,keyboard_key_B", "0,0,10,5,0,keyboard_key_B"}));
    // Leaving the name edit renames on this page too.
    ASSERT_TRUE(user().Type("kb_macro_edit_macroname", "typed"));
    ASSERT_TRUE(user().Focus("kb_macro_btn_name_add"));
    EXPECT_EQ(library(DeviceKind::Keyboard).names(), (std::vector<std::string>{"k1", "typed"}));
}

} // namespace
} // namespace quellix::app::test
