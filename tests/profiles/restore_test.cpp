// The real main window with its profile panels, against a simulated mouse
// pad: the remembered profile is selected and applied when the pad is
// plugged, and again when it is plugged back after an unplug.

#include "live_window.h"

#include "quellix/platform/paths.h"
#include "quellix/profiles/catalogue.h"
#include "quellix/profiles/profile_file.h"

namespace quellix::profiles {
namespace {

using device::DeviceKind;

class RestoreTest : public ::testing::Test {
protected:
    int RecordByte() { return live_.window().Configs().pad.record.load(0); }
    dui::CComboUI& List() {
        return *live_.window().FindControl<dui::CComboUI>("mp_deng_profile_combo");
    }

    app::test::LiveWindow live_;
};

TEST_F(RestoreTest, RememberedPadProfileComesBackWhenThePadIsPluggedAgain) {
    const std::filesystem::path dir = platform::mousePadDir();
    const Catalogue catalogue(Family::PadLighting, dir);
    ASSERT_TRUE(catalogue.setCount(2));
    ASSERT_TRUE(catalogue.setName(0, "first"));
    ASSERT_TRUE(catalogue.setName(1, "second"));
    ASSERT_TRUE(catalogue.setSelection(1));
    ASSERT_TRUE(writeProfileFile(dir / "first.led", ProfileKind::MousePad,
                                 std::vector<std::uint8_t>(64, 0x11)));
    ASSERT_TRUE(writeProfileFile(dir / "second.led", ProfileKind::MousePad,
                                 std::vector<std::uint8_t>(64, 0x22)));
    live_.OpenWithProgramPages();
    // Filled at start, nothing selected before the pad is there.
    ASSERT_EQ(List().GetCount(), 2);
    EXPECT_EQ(List().GetCurSel(), -1);

    live_.simulator().plug(sim::Model::MousePad);
    ASSERT_TRUE(live_.WaitFor(
        [&] { return live_.Connected(DeviceKind::MousePad) && List().GetCurSel() == 1; }));
    EXPECT_EQ(RecordByte(), 0x22);
    EXPECT_EQ(live_.window().FindControl("mp_deng_profile_name_edit")->GetText(), "second");

    live_.simulator().unplug(sim::Model::MousePad);
    ASSERT_TRUE(live_.WaitFor([&] { return !live_.Connected(DeviceKind::MousePad); }));
    // Meanwhile the state is something else (as another device's work or
    // an edit would leave it).
    live_.window().Configs().pad.record.store(0, 0x33);

    live_.simulator().plug(sim::Model::MousePad);
    ASSERT_TRUE(live_.WaitFor(
        [&] { return live_.Connected(DeviceKind::MousePad) && RecordByte() == 0x22; }));
    EXPECT_EQ(List().GetCurSel(), 1);
    EXPECT_EQ(catalogue.selection(), 1);
}

} // namespace
} // namespace quellix::profiles
