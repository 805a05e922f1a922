// The mouse page's device settings on the real window: the refresh shows
// the record, the DPI and report-rate controls write to the simulated
// mouse through its command queue, the slot buttons and the reset leave the
// page on the slot the mouse is on, the wheel and pointer controls reach
// the desktop settings.  The pad's slot combo and reset, last, follow the
// same rule.

#include "live_window.h"

#include "quellix/app/device_pages.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/dui/toolkit.h"
#include "quellix/platform/debug.h"
#include "quellix/ui/msg_wnd.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace quellix::app {
namespace {

using device::DeviceKind;

// The device settings' calls on the live window's sessions, saving profiles
// into `profiles`.
ConfigCalls configCallsOn(test::LiveWindow& live, const platform::test::TempDir& profiles) {
    return {
        std::make_shared<config::DeviceConfigs>(),
        [&live](DeviceKind kind) -> device::DeviceSession& { return live.window().Session(kind); },
        [&profiles](DeviceKind) { return profiles.path(); }};
}

class MouseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        live_.Open();
        page_ = std::make_unique<MouseDevicePage>(live_.window(), calls_, desktop_);
        live_.simulator().plug(sim::Model::Mouse);
        ASSERT_TRUE(live_.WaitFor([&] { return live_.Connected(DeviceKind::Mouse); }));
        // The record as a device profile load would leave it: the mouse's
        // own slot 0.
        ASSERT_TRUE(config::readMouseImage(calls_.configs().mouse,
                                           live_.window().Session(DeviceKind::Mouse)));
        std::lock_guard hold(live_.window().Session(DeviceKind::Mouse).lock);
        calls_.configs().mouse.record.copyIn(
            calls_.configs().mouse.image.slot(0).first(config::kMouseRecordBytes));
    }
    // The queued commands use the calls and the page.
    void TearDown() override { live_.window().StopCommands(); }

    void notify(const char* type, const char* control) {
        dui::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = live_.window().FindControl(control);
        ASSERT_NE(msg.pSender, nullptr) << control;
        page_->OnNotify(msg);
    }
    std::string text(const char* control) { return live_.window().FindControl(control)->GetText(); }
    void setText(const char* control, const char* value) {
        live_.window().FindControl(control)->SetText(value);
    }
    // The edits' commands are done and their results shown.
    void settle() { ASSERT_TRUE(live_.Settle()); }
    std::uint8_t mouseByte(std::size_t offset) {
        return live_.simulator().memory(sim::Model::Mouse, offset, 1)[0];
    }
    bool enabled(const char* control) { return live_.window().FindControl(control)->IsEnabled(); }
    void chooseRate(int item) {
        live_.window().FindControl<dui::CComboUI>("ms_report_fct_combo")->SelectItem(item, false);
        notify(dui::DUI_MSGTYPE_ITEMSELECT, "ms_report_fct_combo");
    }

    test::LiveWindow live_;
    platform::test::TempDir profiles_;
    ConfigCalls calls_ = configCallsOn(live_, profiles_);
    platform::RecordingDesktopSettings desktop_;
    std::unique_ptr<MouseDevicePage> page_;
};

TEST_F(MouseSettingsTest, RefreshShowsTheDpiStagesInTheirColours) {
    page_->Refresh(device::DeviceKind::Mouse);
    auto& w = live_.window();
    const char* values[] = {"800", "1600", "3200", "6400"};
    const dui::DWORD colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int i = 1; i <= 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(text(("ms_DPI" + n + "_label_value").c_str()), values[i - 1]);
        EXPECT_EQ(w.FindControl("ms_DPIcolor_btn_" + n)->GetBkColor(), colours[i - 1]);
        EXPECT_EQ(w.FindControl<dui::CSliderUI>("ms_DPI" + n + "_slider")->GetMaxValue(), 73);
    }
    // Stage 2 is the active one.
    EXPECT_EQ(w.FindControl<dui::CLabelUI>("ms_DPI2_label_rank")->GetTextColor(), 0xFFFF0000);
    EXPECT_EQ(w.FindControl<dui::CLabelUI>("ms_DPI1_label_rank")->GetTextColor(), 0xFFFFFFFF);
    EXPECT_EQ(w.FindControl<dui::CComboUI>("ms_report_fct_combo")->GetCurSel(), 3);
    EXPECT_EQ(text("ms_DPI1_max"), "10000");
}

TEST_F(MouseSettingsTest, DpiReleaseWritesTheAbsoluteOffset) {
    page_->Refresh(device::DeviceKind::Mouse);
    calls_.configs().mouse.record.store(0, 2); // slot 2 is current
    live_.window().FindControl<dui::CSliderUI>("ms_DPI3_slider")->SetValue(40);
    notify(dui::DUI_MSGTYPE_VALUECHANGED, "ms_DPI3_slider");
    settle();
    EXPECT_EQ(live_.simulator().memory(sim::Model::Mouse, 17, 1)[0], 40);
    EXPECT_NE(live_.simulator().memory(sim::Model::Mouse, 145, 1)[0], 40);
    EXPECT_EQ(text("ms_DPI3_label_value"), "4200");
    EXPECT_EQ(live_.window().lightingChanged[device::kindIndex(DeviceKind::Mouse)].load(), 1);
    EXPECT_TRUE(std::filesystem::exists(profiles_ / "0.config"));
}

TEST_F(MouseSettingsTest, ARefusedWriteIsShownWithItsReason) {
    page_->Refresh(DeviceKind::Mouse);
    live_.backend().Pump(); // the refresh's notifications are over
    auto& history = live_.backend().ModalHistory();
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* request;
    };
    const Case cases[] = {
        {"report rate",
         [&] {
             live_.window().FindControl<dui::CComboUI>("ms_report_fct_combo")->SelectItem(1, false);
             notify(dui::DUI_MSGTYPE_ITEMSELECT, "ms_report_fct_combo");
         },
         "command 6 at 0x000e"},
        {"DPI stage 3",
         [&] {
             live_.window().FindControl<dui::CSliderUI>("ms_DPI3_slider")->SetValue(40);
             notify(dui::DUI_MSGTYPE_VALUECHANGED, "ms_DPI3_slider");
         },
         "command 6 at 0x0011"},
    };
    for (const Case& c : cases) {
        live_.simulator().replyWithStatus(sim::Model::Mouse, 0xFF, 1);
        const std::size_t before = history.size();
        const auto mark = platform::debugSequence();
        c.edit();
        settle();
        ASSERT_EQ(history.size(), before + 1) << c.what;
        const std::string& text = history.back().messageText;
        EXPECT_EQ(history.back().className, "MsgWnd") << c.what;
        // What failed, why (in the window's language) and which request.
        const auto& texts = dui::Toolkit::get().resources();
        EXPECT_THAT(text, ::testing::HasSubstr(texts.GetText("message_device_failed"))) << c.what;
        EXPECT_THAT(text, ::testing::HasSubstr(texts.GetText("result_rejected"))) << c.what;
        EXPECT_THAT(text, ::testing::HasSubstr(c.request)) << c.what;
        // The debug output has one line for it.
        const auto lines = platform::debugLinesSince(mark);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("rejected") != std::string::npos;
                                }),
                  1)
            << c.what;
    }
}

TEST_F(MouseSettingsTest, ASaveThatFailsIsToldOncePerCause) {
    calls_.setSaveNotice(live_.window().SaveFailures().forAnyThread());
    // The profile files cannot be written.
    ASSERT_EQ(::mkfifo((profiles_ / "0.config").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((profiles_ / "0.led").c_str(), 0600), 0);
    auto& history = live_.backend().ModalHistory();
    const std::size_t before = history.size();
    // A refresh whose notifications save, then the user's own edits: every
    // one saves and fails for the same cause, which is told once.
    calls_.configs().mouse.record.store(config::mouse_field::kReportRate, 1);
    page_->Refresh(DeviceKind::Mouse);
    notify(dui::DUI_MSGTYPE_ITEMSELECT, "ms_report_fct_combo");
    settle();
    live_.backend().Pump();
    for (int rate : {2, 3}) {
        chooseRate(rate);
        notify(dui::DUI_MSGTYPE_VALUECHANGED, "ms_point_speed_slider");
        settle();
    }
    live_.backend().Pump();
    ASSERT_EQ(history.size(), before + 1);
    const auto& texts = dui::Toolkit::get().resources();
    EXPECT_THAT(history.back().messageText,
                ::testing::HasSubstr(texts.GetText("message_changes_not_saved")));
    // The device took the rates all the same.
    EXPECT_EQ(mouseByte(14), 3);
}

TEST_F(MouseSettingsTest, DpiColourButtonTakesTheDialogsChoiceOnlyWhenConfirmed) {
    page_->Refresh(device::DeviceKind::Mouse);
    auto& w = live_.window();
    const auto deviceColour = live_.simulator().memory(sim::Model::Mouse, 23, 3);
    struct Case {
        const char* button;
        const char* closeWith;
        dui::DWORD shown;       // the button's colour afterwards
        std::uint8_t stored[3]; // the stage's bytes in the record
        bool saved;
    };
    const Case cases[] = {
        // Cancelled: the button and the record keep the stage's green.
        {"closebtn", "closebtn", 0xFF00FF00, {0x00, 0xFF, 0x00}, false},
        // Preset 3 of the dialog's table, confirmed.
        {"okbtn", "okbtn", 0xFF7E00FF, {0x7E, 0x00, 0xFF}, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(profiles_ / "0.config");
        live_.backend().OnNextModal("UIPalletDialog",
                                    {[&](dui::WindowImplBase& dialog, dui::HeadlessBackend& b) {
                                        dui::UserDriver user(dialog, b);
                                        user.Click("ms_dpi_color_png_3");
                                        user.Click(c.closeWith);
                                    }});
        w.lightingChanged[device::kindIndex(DeviceKind::Mouse)] = 0;
        notify(dui::DUI_MSGTYPE_CLICK, "ms_DPIcolor_btn_2");
        settle();
        EXPECT_EQ(w.FindControl("ms_DPIcolor_btn_2")->GetBkColor(), c.shown) << c.button;
        EXPECT_EQ(calls_.configs().mouse.record.load(23), c.stored[0]) << c.button;
        EXPECT_EQ(calls_.configs().mouse.record.load(24), c.stored[1]) << c.button;
        EXPECT_EQ(calls_.configs().mouse.record.load(25), c.stored[2]) << c.button;
        EXPECT_EQ(std::filesystem::exists(profiles_ / "0.config"), c.saved) << c.button;
        EXPECT_EQ(w.lightingChanged[device::kindIndex(DeviceKind::Mouse)].load(), c.saved ? 1 : 0);
    }
    // The colour stays on the host: the mouse's own copy is unchanged.
    EXPECT_EQ(live_.simulator().memory(sim::Model::Mouse, 23, 3), deviceColour);
}

TEST_F(MouseSettingsTest, WheelSpeedButtonsAndEdit) {
    struct Case {
        const char* before;
        const char* control;
        const char* type;
        const char* after;
    };
    const Case cases[] = {
        {"0", "ms_gunlun_speed_up_btn", dui::DUI_MSGTYPE_CLICK, "2"},
        {"100", "ms_gunlun_speed_up_btn", dui::DUI_MSGTYPE_CLICK, "100"},
        {"1", "ms_gunlun_speed_down_btn", dui::DUI_MSGTYPE_CLICK, "1"},
        {"7", "ms_gunlun_speed_down_btn", dui::DUI_MSGTYPE_CLICK, "6"},
        {"250", "ms_gunlun_speed_edit", dui::DUI_MSGTYPE_TEXTCHANGED, "100"},
        {"abc", "ms_gunlun_speed_edit", dui::DUI_MSGTYPE_TEXTCHANGED, "1"},
    };
    for (const auto& c : cases) {
        setText("ms_gunlun_speed_edit", c.before);
        notify(c.type, c.control);
        EXPECT_EQ(text("ms_gunlun_speed_edit"), c.after) << c.before << " " << c.control;
        EXPECT_EQ(std::to_string(calls_.configs().mouse.wheelSpeed.load()), c.after);
        EXPECT_EQ(std::to_string(desktop_.wheelLines.back()), c.after);
    }
}

TEST_F(MouseSettingsTest, PointerSpeedIsKeptWithTheProfilesOnly) {
    live_.window().FindControl<dui::CSliderUI>("ms_point_speed_slider")->SetValue(7);
    notify(dui::DUI_MSGTYPE_VALUECHANGED, "ms_point_speed_slider");
    EXPECT_EQ(calls_.configs().mouse.pointerSpeed.load(), 16);
    EXPECT_TRUE(desktop_.pointerSpeeds.empty());
}

TEST_F(MouseSettingsTest, ResetAsksFirstThenSetsTheDesktopAndResetsTheMouse) {
    auto& history = live_.backend().ModalHistory();
    const auto resets = live_.simulator().stats(sim::Model::Mouse).resets;
    // Cancelled: nothing happens.
    live_.backend().AnswerNextModal("MsgWnd", ui::CMsgWnd::kResultCancel);
    notify(dui::DUI_MSGTYPE_CLICK, "ms_one_profile_default");
    settle();
    EXPECT_TRUE(desktop_.pointerSpeeds.empty());
    EXPECT_EQ(live_.simulator().stats(sim::Model::Mouse).resets, resets);

    live_.backend().AnswerNextModal("MsgWnd", ui::CMsgWnd::kResultConfirm);
    notify(dui::DUI_MSGTYPE_CLICK, "ms_one_profile_default");
    settle();
    EXPECT_EQ(desktop_.pointerSpeeds, std::vector<int>{10});
    EXPECT_EQ(desktop_.wheelLines, std::vector<int>{3});
    EXPECT_EQ(text("ms_gunlun_speed_edit"), "3");
    EXPECT_EQ(live_.window().FindControl<dui::CSliderUI>("ms_point_speed_slider")->GetValue(), 5);
    EXPECT_EQ(live_.simulator().stats(sim::Model::Mouse).resets, resets + 1);
    // The question, then the word that it is done.
    const auto& texts = dui::Toolkit::get().resources();
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[history.size() - 2].messageText, texts.GetText(kResetConfirmKey));
    EXPECT_EQ(history.back().messageText, texts.GetText(kResetDoneKey));
}

TEST_F(MouseSettingsTest, AfterAResetThePageAndTheWritesFollowTheSlotTheMouseIsOn) {
    page_->Refresh(DeviceKind::Mouse);
    notify(dui::DUI_MSGTYPE_CLICK, "ms_profile_2");
    settle();
    ASSERT_EQ(mouseByte(0), 2);
    ASSERT_TRUE(live_.Selected("ms_profile_2"));
    const std::uint8_t slot2Rate = mouseByte(2 * 64 + 14);

    live_.backend().AnswerNextModal("MsgWnd", ui::CMsgWnd::kResultConfirm);
    notify(dui::DUI_MSGTYPE_CLICK, "ms_one_profile_default");
    settle();
    EXPECT_EQ(mouseByte(0), 0) << "the reset puts the mouse on slot 0";
    EXPECT_TRUE(live_.Selected("ms_profile_0"));
    EXPECT_FALSE(live_.Selected("ms_profile_2"));
    EXPECT_EQ(calls_.configs().mouse.record.load(config::field::kSlot), 0);

    // A report rate chosen now goes to the live slot, not to slot 2.
    const int rate = mouseByte(14) == 1 ? 2 : 1;
    chooseRate(rate);
    settle();
    EXPECT_EQ(mouseByte(14), rate);
    EXPECT_EQ(mouseByte(2 * 64 + 14), slot2Rate);
}

TEST_F(MouseSettingsTest, SlotButtonSwitchesTheMouse) {
    notify(dui::DUI_MSGTYPE_CLICK, "ms_profile_3");
    settle();
    EXPECT_EQ(live_.simulator().memory(sim::Model::Mouse, 0, 1)[0], 3);
    EXPECT_EQ(calls_.configs().mouse.record.load(0), 3);
}

TEST_F(MouseSettingsTest, ASlowMouseDoesNotHoldTheWindow) {
    page_->Refresh(DeviceKind::Mouse);
    settle();
    live_.simulator().setReplyLatency(sim::Model::Mouse, std::chrono::milliseconds(150));
    const int rate = mouseByte(14) == 1 ? 2 : 1;
    chooseRate(rate);
    // The handler queued the write and returned: the mouse has not answered.
    EXPECT_TRUE(live_.window().Commands(DeviceKind::Mouse).busy());
    settle();
    EXPECT_EQ(mouseByte(14), rate);
    EXPECT_FALSE(live_.window().Commands(DeviceKind::Mouse).busy());
}

TEST_F(MouseSettingsTest, AMovingDpiSliderWritesWhereItStops) {
    page_->Refresh(DeviceKind::Mouse);
    settle();
    // The mouse is busy with an earlier command while the slider moves.
    platform::Event started(platform::Event::Reset::Manual);
    platform::Event release(platform::Event::Reset::Manual);
    live_.window()
        .Commands(DeviceKind::Mouse)
        .submit({"busy",
                 {},
                 [&](device::DeviceSession&, platform::Event&) {
                     started.set();
                     release.wait(platform::kInfinite);
                     return Result::success();
                 },
                 {}});
    ASSERT_TRUE(started.wait(std::chrono::seconds(10)));
    const auto before = live_.simulator().stats(sim::Model::Mouse).requestLog.size();
    auto* slider = live_.window().FindControl<dui::CSliderUI>("ms_DPI3_slider");
    for (int position : {10, 20, 30}) {
        slider->SetValue(position);
        notify(dui::DUI_MSGTYPE_VALUECHANGED, "ms_DPI3_slider");
    }
    EXPECT_EQ(text("ms_DPI3_label_value"), "3200") << "the label follows at once";
    release.set();
    settle();
    EXPECT_EQ(mouseByte(17), 30);
    const auto log = live_.simulator().stats(sim::Model::Mouse).requestLog;
    int writes = 0;
    for (std::size_t i = before; i < log.size(); ++i) {
        writes += log[i][3] == 6 && (log[i][5] | log[i][6] << 8) == 17 ? 1 : 0;
    }
    EXPECT_EQ(writes, 1);
}

TEST_F(MouseSettingsTest, WhatTheMouseCannotStoreIsNotOffered) {
    // The mouse keeps four DPI levels and no lift-off distance.
    for (const char* control : {"ms_DPI5_slider", "ms_DPI6_slider", "ms_DPIcolor_btn_5",
                                "ms_DPIcolor_btn_6", "ms_sensor_height_slider"}) {
        EXPECT_FALSE(enabled(control)) << control;
        EXPECT_FALSE(live_.window().FindControl(control)->GetToolTip().empty()) << control;
    }
    for (const char* control : {"ms_DPI4_slider", "ms_DPIcolor_btn_4"}) {
        EXPECT_TRUE(enabled(control)) << control;
    }
    // Their labels still show the active stage.
    calls_.configs().mouse.record.store(config::mouse_field::kDpiStage, 4);
    page_->Refresh(DeviceKind::Mouse);
    auto& w = live_.window();
    EXPECT_EQ(w.FindControl<dui::CLabelUI>("ms_DPI5_label_rank")->GetTextColor(), 0xFFFF0000);
    EXPECT_EQ(w.FindControl<dui::CLabelUI>("ms_DPI1_label_rank")->GetTextColor(), 0xFFFFFFFF);
}

TEST_F(MouseSettingsTest, WheelSpeedKeptInTheProfileOnlyIsSaidOnThePage) {
    struct Case {
        bool desktopHasWheelLines;
        bool hintShown;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        platform::RecordingDesktopSettings desktop(true, c.desktopHasWheelLines);
        MouseDevicePage page(live_.window(), calls_, desktop);
        page.Refresh(DeviceKind::Mouse);
        EXPECT_EQ(live_.Visible(kWheelHint), c.hintShown) << c.desktopHasWheelLines;
    }
}

class PadSlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        live_.simulator().plug(sim::Model::MousePad);
        // The pad is on slot 2 when the program starts.
        live_.simulator().writeMemory(sim::Model::MousePad, 0, {2});
        live_.Open();
        ASSERT_TRUE(live_.WaitFor([&] { return live_.Connected(DeviceKind::MousePad); }));
        page_ = std::make_unique<PadDevicePage>(live_.window(), calls_, clock_);
    }
    void TearDown() override { live_.window().StopCommands(); }

    int shownSlot() {
        return live_.window().FindControl<dui::CComboUI>("mp_deng_combo_profile")->GetCurSel();
    }
    std::uint8_t activeSlot() { return live_.simulator().memory(sim::Model::MousePad, 0, 1)[0]; }
    void notify(const char* type, const char* control) {
        dui::TNotifyUI msg;
        msg.sType = type;
        msg.pSender = live_.window().FindControl(control);
        ASSERT_NE(msg.pSender, nullptr) << control;
        page_->OnNotify(msg);
    }

    test::LiveWindow live_;
    platform::test::TempDir profiles_;
    ConfigCalls calls_ = configCallsOn(live_, profiles_);
    platform::ManualClock clock_;
    std::unique_ptr<PadDevicePage> page_;
};

TEST_F(PadSlotTest, TheComboShowsTheSlotThePadReportsAfterAReadASwitchAndAReset) {
    // The image read shows the pad's slot: the combo is not left blank.
    ASSERT_TRUE(page_->OnMessage(kMsgPadImageChanged, 0, 0));
    ASSERT_TRUE(live_.Settle());
    EXPECT_EQ(shownSlot(), 2);

    live_.window().FindControl<dui::CComboUI>("mp_deng_combo_profile")->SelectItem(3, false);
    notify(dui::DUI_MSGTYPE_ITEMSELECT, "mp_deng_combo_profile");
    ASSERT_TRUE(live_.Settle());
    EXPECT_EQ(activeSlot(), 3);
    EXPECT_EQ(shownSlot(), 3);

    // Cancelled, nothing happens; confirmed, the pad is back on slot 0.
    const auto resets = live_.simulator().stats(sim::Model::MousePad).resets;
    live_.backend().AnswerNextModal("MsgWnd", ui::CMsgWnd::kResultCancel);
    notify(dui::DUI_MSGTYPE_CLICK, "mp_one_profile_default");
    ASSERT_TRUE(live_.Settle());
    EXPECT_EQ(live_.simulator().stats(sim::Model::MousePad).resets, resets);
    live_.backend().AnswerNextModal("MsgWnd", ui::CMsgWnd::kResultConfirm);
    notify(dui::DUI_MSGTYPE_CLICK, "mp_one_profile_default");
    ASSERT_TRUE(live_.Settle());
    EXPECT_EQ(live_.simulator().stats(sim::Model::MousePad).resets, resets + 1);
    EXPECT_EQ(activeSlot(), 0);
    EXPECT_EQ(shownSlot(), 0);
    EXPECT_EQ(calls_.configs().pad.record.load(config::field::kSlot), 0);
    EXPECT_EQ(live_.backend().ModalHistory().back().messageText,
              dui::Toolkit::get().resources().GetText(kResetDoneKey));
}

TEST(DesktopSettings, PointerAccelerationScale) {
    EXPECT_EQ(platform::accelerationForSpeed(10), (platform::PointerAcceleration{10, 10, 4}));
    EXPECT_EQ(platform::accelerationForSpeed(0), (platform::PointerAcceleration{1, 10, 4}));
    EXPECT_EQ(platform::accelerationForSpeed(99), (platform::PointerAcceleration{20, 10, 4}));
}

} // namespace
} // namespace quellix::app
