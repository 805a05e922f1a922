// The key pages in the running program, driven as a user would: a button
// or picture key gets a function, the function is kept in the key profile
// at once, and "save to device" puts it (with the macro library) into the
// simulated device's memory.

#include "live_window.h"

#include "quellix/app/config_calls.h"
#include "quellix/app/key_pages_host.h"
#include "quellix/input/capture.h"
#include "quellix/input/key_assignment.h"
#include "quellix/profiles/families.h"
#include "quellix/profiles/profile_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quellix::app::test {
namespace {

using device::DeviceKind;
using sim::Model;
namespace fs = std::filesystem;

class KeyPageTest : public ::testing::Test {
protected:
    void Open(Model model) {
        live_.simulator().plug(model);
        live_.Open();
        calls_ = std::make_unique<ConfigCalls>(
            std::shared_ptr<config::DeviceConfigs>(std::shared_ptr<void>(),
                                                   &live_.window().Configs()),
            [this](DeviceKind kind) -> device::DeviceSession& {
                return live_.window().Session(kind);
            },
            [this](DeviceKind kind) { return dir(kind); });
        InstallKeyPages(live_.window(), *calls_);
        kind_ = model == Model::Mouse ? DeviceKind::Mouse : DeviceKind::Keyboard;
        ASSERT_TRUE(live_.WaitForConnectSequences({kind_}));
        // What the program reads when the device connects.
        auto& session = live_.window().Session(kind_);
        if (kind_ == DeviceKind::Mouse) {
            calls_->readMouseImage(session);
        } else {
            calls_->readKeyboardImage(session);
        }
        const char* tab = kind_ == DeviceKind::Mouse ? "ms_tab" : "kb_tab";
        ASSERT_TRUE(live_.WaitFor([&] { return live_.Shown(tab); }));
        ASSERT_TRUE(user().Click(tab));
        ASSERT_TRUE(user().Click(kind_ == DeviceKind::Mouse ? "ms_key_Op_tab" : "kb_key_Op_tab"));
        live_.window().Page(ui::Feature::KeyAssignment).Refresh(kind_);
        live_.backend().Pump();
    }

    fs::path dir(DeviceKind kind) {
        const fs::path d = folder_.path() / std::string(device::kindPrefix(kind));
        fs::create_directories(d);
        return d;
    }
    void write(DeviceKind kind, const std::string& name, const std::string& text) {
        std::ofstream(dir(kind) / name, std::ios::binary) << text;
    }
    dui::UserDriver user() { return dui::UserDriver(live_.window(), live_.backend()); }
    input::KeyAssignment slot(std::size_t s) {
        auto& configs = live_.window().Configs();
        std::lock_guard hold(live_.window().Session(kind_).lock);
        const auto& page =
            kind_ == DeviceKind::Mouse ? configs.mouse.keyPages[0] : configs.keyboard.keyPages[0];
        return *input::slotOf(page, s);
    }
    std::vector<std::uint8_t> deviceSlot(std::size_t s) {
        return live_.simulator().memory(kind_ == DeviceKind::Mouse ? Model::Mouse : Model::Keyboard,
                                        sim::Region::KeyPages, 3 * s, 3);
    }
    int boxes(const std::string& text) { return live_.MessageBoxesSaying(text); }
    std::string text(const char* key) { return dui::CResourceManager::GetInstance()->GetText(key); }

    // The saves outlive the window: its shutdown runs the results still
    // queued for the page.
    platform::test::TempDir folder_;
    std::unique_ptr<ConfigCalls> calls_;
    LiveWindow live_;
    DeviceKind kind_ = DeviceKind::Mouse;
    std::uint64_t clock_ = 0;
};

TEST_F(KeyPageTest, AMouseButtonGetsDpiCycleAndTheDeviceGetsItOnSave) {
    write(DeviceKind::Mouse, "msMacro.ini", "[MACROCOUNT]\ncount=1\n[MACRONAME]\n0=burst\n");
    write(DeviceKind::Mouse, "burst.mac",
          "[MACROACTIONCOUNT]\ncount=2\n[MACROACTION]\n0=5,0,138,4,1,keyboard_key_A\n"
          "1=0,0,10,4,0,keyboard_key_A\n");
    Open(Model::Mouse);
    ASSERT_TRUE(user().Click("ms_key_3"));
    EXPECT_TRUE(user().IsShown("ms_tab_function"));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 4));    // DPI
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo_14", 2)); // cycle
    EXPECT_EQ(slot(3), (input::KeyAssignment{0x13, 3, 0}));
    EXPECT_EQ(user().TextOf("ms_key_3"), text("mouse_key_DPI_loop"));
    // Kept in the current device profile at once.
    const auto saved = profiles::savePath(profiles::Family::MouseDevice, dir(DeviceKind::Mouse));
    std::vector<std::uint8_t> payload(
        profiles::familyInfo(profiles::Family::MouseDevice).payloadBytes);
    ASSERT_TRUE(
        profiles::readProfileFile(saved, profiles::ReadMode::Exact, DeviceKind::Mouse, payload)
            .ok());
    EXPECT_EQ(payload[9], 0x13);

    ASSERT_TRUE(user().Click("ms_key_butt_prosave"));
    ASSERT_TRUE(live_.WaitFor([&] {
        live_.backend().Pump();
        return deviceSlot(3) == std::vector<std::uint8_t>{0x13, 0x03, 0x00};
    }));
    const auto macro = live_.simulator().memory(Model::Mouse, sim::Region::Macro, 0, 4);
    EXPECT_EQ(macro, (std::vector<std::uint8_t>{0xAA, 0x55, 16 + 2 + 4 + 8, 0}));
}

TEST_F(KeyPageTest, TheOnlyLeftButtonCannotBeReassigned) {
    Open(Model::Mouse);
    ASSERT_TRUE(user().Click("ms_key_0"));
    EXPECT_EQ(boxes(text("message_text_6")), 1);
    EXPECT_FALSE(user().IsEnabled("ms_tab_function"));
    // With a second left button the first one is free.
    ASSERT_TRUE(user().Click("ms_key_3"));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 1));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo_11", 0));
    EXPECT_EQ(slot(3), (input::KeyAssignment{0x10, 0x01, 0}));
    ASSERT_TRUE(user().Click("ms_key_0"));
    EXPECT_EQ(boxes(text("message_text_6")), 1);
    EXPECT_TRUE(user().IsEnabled("ms_tab_function"));
    // Restore default brings slot 3 back.
    ASSERT_TRUE(user().Click("ms_key_3"));
    ASSERT_TRUE(user().Click("ms_key_butt_keydefalut"));
    EXPECT_EQ(slot(3), (input::KeyAssignment{0x10, 0x10, 0}));
}

TEST_F(KeyPageTest, EditsAreClampedAndWrittenBack) {
    Open(Model::Mouse);
    ASSERT_TRUE(user().Click("ms_key_4"));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 5)); // fire key
    ASSERT_TRUE(user().Type("ms_key_fct_edit_11", "300"));
    EXPECT_EQ(user().TextOf("ms_key_fct_edit_11"), "255");
    EXPECT_EQ(slot(4).type, 0x14);
    EXPECT_EQ(slot(4).p1, 0xFF);
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 2)); // horizontal swing
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo_12", 1));
    ASSERT_TRUE(user().Type("ms_key_fct_edit_15", "5"));
    EXPECT_EQ(slot(4), (input::KeyAssignment{0x11, 0, 0x85}));
}

TEST_F(KeyPageTest, AKeyCapturedWithAModifierBecomesTheButtonsFunction) {
    Open(Model::Mouse);
    auto key = [&](std::uint32_t evdev) {
        auto& pm = live_.window().GetPaintManager();
        pm.RawKey({evdev + 8, true, false, ++clock_});
        pm.RawKey({evdev + 8, false, false, ++clock_});
        live_.backend().Pump();
    };
    ASSERT_TRUE(user().Click("ms_key_4"));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 6)); // keyboard key
    EXPECT_TRUE(live_.window().Capture().armed());
    EXPECT_EQ(slot(4), (input::KeyAssignment{0x10, 0x08, 0})); // nothing captured yet
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo_31", 1));  // LCtrl
    key(30);                                                   // A
    EXPECT_EQ(slot(4), (input::KeyAssignment{0x20, 0x01, 0x04}));
    EXPECT_EQ(user().TextOf("ms_key_fct_edit_21"), text("keyboard_key_A"));
    EXPECT_EQ(user().TextOf("ms_key_4"),
              text("keyboard_key_LCtrl") + " + " + text("keyboard_key_A"));
    // One key per arming: the keyboard is the user's again.
    EXPECT_FALSE(live_.window().Capture().armed());

    // The numeric pad's Enter is its own key.
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 0));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 6));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo_31", 0));
    key(96);
    EXPECT_EQ(slot(4), (input::KeyAssignment{0x20, 0, 0x58}));
    ASSERT_TRUE(user().Focus("ms_key_fct_edit_21")); // capture another key
    key(28);
    EXPECT_EQ(slot(4), (input::KeyAssignment{0x20, 0, 0x28}));
    // Closing the panel lets go of the capture.
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 0));
    ASSERT_TRUE(user().SelectItem("ms_key_fct_combo", 6));
    EXPECT_TRUE(live_.window().Capture().armed());
    ASSERT_TRUE(user().Click("ms_key_butt_keycanlc"));
    EXPECT_FALSE(live_.window().Capture().armed());
}

TEST_F(KeyPageTest, AKeyboardKeyGetsVolumeUpAndIsMarked) {
    Open(Model::Keyboard);
    // Picture key 64 is A.
    ASSERT_TRUE(user().Click("kb_key_64"));
    ASSERT_TRUE(user().SelectItem("kb_key_fct_combo", 7));    // multimedia
    ASSERT_TRUE(user().SelectItem("kb_key_fct_combo_21", 6)); // volume up
    auto* key = dynamic_cast<dui::CButtonUI*>(user().Find("kb_key_64"));
    ASSERT_NE(key, nullptr);
    const std::string tip = key->GetToolTip();
    EXPECT_NE(tip.find(text("keyboard_key_A")), std::string::npos) << tip;
    EXPECT_NE(tip.find(text("Key_Set")), std::string::npos) << tip;
    EXPECT_NE(tip.find(text("media_vol_add")), std::string::npos) << tip;
    EXPECT_EQ(key->GetNormalImage(), key->GetHotImage());
    // The tooltip, joined from translations, follows a change of language.
    for (auto [file, language] :
         {std::pair{"lan_en.xml", "en"}, std::pair{"lan_cn.xml", "cn_zh"}}) {
        live_.SwitchLanguage(file, language);
        EXPECT_EQ(key->GetToolTip(),
                  text("keyboard_key_A") + " " + text("Key_Set") + " " + text("media_vol_add"))
            << language;
    }
    // The kb has no modifier combo, nor the row that labels it.
    EXPECT_FALSE(user().IsShown("kb_key_fct_combo_31"));
    EXPECT_FALSE(user().Find("kb_key_fct_combo_31")->GetParent()->IsOwnVisible());

    ASSERT_TRUE(user().Click("kb_key_butt_prosave"));
    std::size_t slotA = 0;
    for (std::size_t s = 0; s < input::kSlotsPerBlock; ++s) {
        if (slot(s) == input::KeyAssignment{0x30, 0xE9, 0x00}) {
            slotA = s;
        }
    }
    ASSERT_TRUE(live_.WaitFor([&] {
        live_.backend().Pump();
        return deviceSlot(slotA) == std::vector<std::uint8_t>{0x30, 0xE9, 0x00};
    }));

    // Back to the default: the mark goes.
    ASSERT_TRUE(user().Click("kb_key_butt_keydefalut"));
    EXPECT_EQ(key->GetNormalImage(), key->GetUserData());
    EXPECT_EQ(key->GetToolTip(), text("keyboard_key_A"));
}

TEST_F(KeyPageTest, MacrosThatDoNotFitAreRefusedWithTheActionsToRemove) {
    std::string actions = "[MACROACTIONCOUNT]\ncount=1100\n[MACROACTION]\n";
    for (int i = 0; i < 1100; ++i) {
        actions += std::to_string(i) + "=5,0,138,4,1,keyboard_key_A\n";
    }
    write(DeviceKind::Mouse, "msMacro.ini", "[MACROCOUNT]\ncount=1\n[MACRONAME]\n0=long\n");
    write(DeviceKind::Mouse, "long.mac", actions);
    Open(Model::Mouse);
    const auto before = live_.simulator().stats(Model::Mouse).framesReceived;
    ASSERT_TRUE(user().Click("ms_key_butt_prosave"));
    // 16 + 6 + 4400 bytes for 4096: (4422 - 4096) / 4 + 1 = 82 actions too many.
    const std::string expected = text("message_text_16");
    EXPECT_EQ(boxes(expected.substr(0, expected.find("%d")) + "82"), 1);
    EXPECT_EQ(live_.simulator().stats(Model::Mouse).framesReceived, before);
}

} // namespace
} // namespace quellix::app::test
