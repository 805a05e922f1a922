// The capture's rules, on a headless window with a scripted window system:
// all-or-nothing arming, the generation of late reports, which keys and
// buttons a page gets, and when the capture lets go by itself.

#include "capture_fixture.h"

#include "quellix/input/capture_page.h"
#include "result_print.h"

namespace quellix::input::test {
namespace {

using dui::MouseButton;
using Lines = std::vector<std::string>;

const CaptureRequest kKeyboardKey{CaptureMode::KeyboardKey, true, false};
const CaptureRequest kMouseMacro{CaptureMode::MouseMacro, true, true};

TEST_F(CaptureTest, ArmingTakesEverythingItNeedsOrNothing) {
    struct Case {
        const char* name;
        CaptureRequest request;
        bool grabRefused;
        bool watchFails;
        Status expected;
        std::vector<std::string> calls;
    };
    const Result refused = Result::failure(Status::Unavailable, "another program holds it");
    const Case cases[] = {
        {"single key", kKeyboardKey, false, false, Status::Ok, {"hold keyboard"}},
        {"single key, buttons asked for too",
         {CaptureMode::MouseKey, true, true},
         false,
         false,
         Status::Ok,
         {"hold keyboard"}},
        {"recording keys and buttons",
         kMouseMacro,
         false,
         false,
         Status::Ok,
         {"hold keyboard", "watch buttons"}},
        {"keyboard grab refused", kMouseMacro, true, false, Status::Unavailable, {"hold keyboard"}},
        {"buttons refused after the keyboard was held",
         kMouseMacro,
         false,
         true,
         Status::Unavailable,
         {"hold keyboard", "watch buttons", "release keyboard"}},
        {"recording buttons only, refused",
         {CaptureMode::KeyboardMacro, false, true},
         false,
         true,
         Status::Unavailable,
         {"watch buttons"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        capture->disarm();
        script->calls.clear();
        script->holdAnswer = c.grabRefused ? refused : Result::success();
        script->watchAnswer = c.watchFails ? refused : Result::success();

        const Result armed = capture->arm(c.request, page);

        EXPECT_EQ(armed.status(), c.expected) << armed.describe();
        EXPECT_EQ(script->calls, c.calls);
        EXPECT_EQ(capture->armed(), armed.ok());
        // Nothing stays half held: a failure leaves neither grab nor watch.
        EXPECT_EQ(script->keyboardHeld, armed.ok() && c.request.keys);
        EXPECT_EQ(script->watching, armed.ok() && c.request.buttons && isRecording(c.request.mode));
        if (!armed.ok()) {
            EXPECT_NE(armed.detail().find("another program holds it"), std::string::npos);
            // The keys are the controls' again.
            EXPECT_FALSE(key(kScanA, true));
        }
    }
}

TEST_F(CaptureTest, AWindowThatIsNotShownCannotCapture) {
    window->ShowWindow(false);
    const Result armed = capture->arm(kKeyboardKey, page);
    EXPECT_EQ(armed, Status::Unavailable);
    EXPECT_TRUE(script->calls.empty());
    EXPECT_FALSE(capture->armed());
}

TEST_F(CaptureTest, ButtonsReportedForAnEarlierArmingAreDropped) {
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    const std::uint32_t first = capture->generation();
    OutsideButtonReport firstReport = script->reports.back();
    // Re-arming lets go of the first watch before starting the second.
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    const std::uint32_t second = capture->generation();
    EXPECT_GT(second, first);
    EXPECT_EQ(script->calls, (Lines{"hold keyboard", "watch buttons", "stop buttons",
                                    "release keyboard", "hold keyboard", "watch buttons"}));

    // A press the first watch saw arrives now, as posted messages do.
    firstReport(CapturedButtonId::Left, true, 10);
    firstReport(CapturedButtonId::Left, false, 11);
    EXPECT_TRUE(page.lines.empty());

    script->reports.back()(CapturedButtonId::Right, true, 12);
    script->reports.back()(CapturedButtonId::Right, false, 13);
    ASSERT_EQ(page.texts(), (Lines{"right down", "right up"}));
    EXPECT_EQ(page.lines[0].generation, second);

    // After the disarm, and once the capture is gone, reports do nothing.
    OutsideButtonReport secondReport = script->reports.back();
    capture->disarm();
    secondReport(CapturedButtonId::Left, true, 14);
    capture.reset();
    secondReport(CapturedButtonId::Left, false, 15);
    EXPECT_EQ(page.lines.size(), 2u);
}

TEST_F(CaptureTest, KeysArriveAsEvdevCodesPressedThenReleased) {
    struct Step {
        std::uint32_t scanCode;
        bool pressed;
        bool autoRepeat;
    };
    struct Case {
        const char* name;
        CaptureMode mode;
        std::vector<Step> steps;
        Lines expected;
    };
    // Wayland sends a held key as press, then (release, press) pairs marked
    // as repeats, then the release; X11 while grabbed sends presses only.
    const std::vector<Step> heldA = {{kScanA, true, false}, {kScanA, false, true},
                                     {kScanA, true, true},  {kScanA, false, true},
                                     {kScanA, true, true},  {kScanA, false, false}};
    const std::vector<Step> heldB = {{kScanB, true, false},
                                     {kScanB, true, false},
                                     {kScanB, true, false},
                                     {kScanB, false, false}};
    const Case cases[] = {
        {"typing ab while recording",
         CaptureMode::KeyboardMacro,
         {{kScanA, true, false},
          {kScanA, false, false},
          {kScanB, true, false},
          {kScanB, false, false}},
         {"key 30 down", "key 30 up", "key 48 down", "key 48 up"}},
        {"a held key while recording",
         CaptureMode::MouseMacro,
         heldA,
         {"key 30 down", "key 30 up"}},
        {"a held key repeating as presses while recording",
         CaptureMode::KeyboardMacro,
         heldB,
         {"key 48 down", "key 48 up"}},
        {"a held key for a single key",
         CaptureMode::MouseKey,
         heldA,
         {"key 30 down", "key 30 up repeat", "key 30 down repeat", "key 30 up repeat",
          "key 30 down repeat", "key 30 up"}},
        {"a held key repeating as presses for a single key",
         CaptureMode::KeyboardKey,
         heldB,
         {"key 48 down", "key 48 down repeat", "key 48 down repeat", "key 48 up"}},
        {"a key pressed again after another",
         CaptureMode::KeyboardMacro,
         {{kScanA, true, false},
          {kScanB, true, false},
          {kScanA, false, false},
          {kScanA, true, false},
          {kScanB, false, false},
          {kScanA, false, false}},
         {"key 30 down", "key 48 down", "key 30 up", "key 30 down", "key 48 up", "key 30 up"}},
        {"keypad Enter and Enter are different keys",
         CaptureMode::KeyboardKey,
         {{96 + 8, true, false}, {96 + 8, false, false}, {28 + 8, true, false}},
         {"key 96 down", "key 96 up", "key 28 down"}},
        {"a key held before the arming: its release and repeats",
         CaptureMode::KeyboardKey,
         {{kScanB, true, true}, {kScanB, false, false}, {kScanA, true, false}},
         {"key 30 down"}},
        {"no physical key code (a synthetic key)",
         CaptureMode::KeyboardKey,
         {{0, true, false}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.lines.clear();
        ASSERT_TRUE(capture->arm({c.mode, true, false}, page));
        for (const Step& step : c.steps) {
            // Every key is taken while keys are captured, delivered or not.
            EXPECT_TRUE(key(step.scanCode, step.pressed, step.autoRepeat));
        }
        EXPECT_EQ(page.texts(), c.expected);
    }
}

TEST_F(CaptureTest, CapturedKeysDoNotOperateTheControls) {
    auto* option = window->FindControl<dui::COptionUI>("option");
    pm().SetFocus(option);
    ASSERT_TRUE(capture->arm(kKeyboardKey, page));
    // The view offers a key to the capture first and works the control only
    // when it is refused (as WindowWidget does with Space).
    constexpr std::uint32_t kScanSpace = 57 + 8;
    if (!key(kScanSpace, true)) {
        pm().KeyDown(dui::NavigationKey::Space);
    }
    EXPECT_FALSE(option->IsSelected());
    EXPECT_EQ(page.texts(), Lines{"key 57 down"});

    // Recording clicks only: the keys are the page's own again.
    ASSERT_TRUE(capture->arm({CaptureMode::MouseMacro, false, true}, page));
    EXPECT_FALSE(key(kScanSpace, true));
    capture->disarm();
    EXPECT_FALSE(key(kScanSpace, true));
}

TEST_F(CaptureTest, ARecordingTakesClicksInItsAreaAndOutsideTheWindowOnly) {
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    OutsideButtonReport outside = script->reports.back();

    click(kMouseArea, MouseButton::Middle);
    // The click that stops the recording is on the page, not in the area.
    click(kStopButton);
    // The keyboard page's area belongs to the other recording.
    click(kKeyboardArea);
    // Pressed in the area, released elsewhere: the window and the X server
    // both report the release; it counts once.
    button(MouseButton::Right, true, kMouseArea);
    button(MouseButton::Right, false, kStopButton);
    outside(CapturedButtonId::Right, false, 50);
    // Anywhere outside the window, and a release whose press came before.
    outside(CapturedButtonId::Back, true, 51);
    outside(CapturedButtonId::Back, false, 52);
    outside(CapturedButtonId::Forward, false, 53);

    EXPECT_EQ(page.texts(), (Lines{"middle down", "middle up", "right down", "right up",
                                   "back down", "back up"}));

    // The keyboard page records in its own area.
    page.lines.clear();
    ASSERT_TRUE(capture->arm({CaptureMode::KeyboardMacro, false, true}, page));
    click(kMouseArea);
    click(kKeyboardArea);
    EXPECT_EQ(page.texts(), (Lines{"left down", "left up"}));

    // A single-key capture and a recording of keys only take no clicks.
    page.lines.clear();
    for (const CaptureRequest& request :
         {kKeyboardKey, CaptureRequest{CaptureMode::MouseMacro, true, false}}) {
        ASSERT_TRUE(capture->arm(request, page));
        click(kMouseArea);
    }
    EXPECT_TRUE(page.lines.empty());
    EXPECT_FALSE(script->watching);
}

TEST_F(CaptureTest, AHiddenAreaRecordsNothing) {
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    window->FindControl(kMouseRecordArea)->SetVisible(false);
    pm().UpdateLayout();
    click(kMouseArea);
    EXPECT_TRUE(page.lines.empty());
}

TEST_F(CaptureTest, FocusLostEndsARecordingButNotASingleKeyCapture) {
    ASSERT_TRUE(capture->arm(kKeyboardKey, page));
    pm().WindowChanged(dui::WindowChange::Deactivated);
    EXPECT_TRUE(capture->armed());
    EXPECT_TRUE(script->keyboardHeld);
    EXPECT_TRUE(page.lines.empty());

    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    pm().WindowChanged(dui::WindowChange::Deactivated);
    EXPECT_FALSE(capture->armed());
    EXPECT_FALSE(script->keyboardHeld);
    EXPECT_FALSE(script->watching);
    ASSERT_EQ(page.texts(), Lines{"ended focus lost"});
    EXPECT_EQ(page.lines[0].generation, capture->generation());
    // Let go: keys are the controls' again.
    EXPECT_FALSE(key(kScanA, true));
}

TEST_F(CaptureTest, HidingOrMinimisingTheWindowEndsAnyCapture) {
    struct Case {
        const char* name;
        CaptureRequest request;
        std::function<void(CaptureWindow&)> act;
    };
    const Case cases[] = {
        {"hidden by the program", kKeyboardKey, [](CaptureWindow& w) { w.ShowWindow(false); }},
        {"minimised by the program", kMouseMacro,
         [](CaptureWindow& w) { w.SysCommand(dui::SC_MINIMIZE); }},
        {"minimised by the desktop", kKeyboardKey,
         [](CaptureWindow& w) { w.GetPaintManager().WindowChanged(dui::WindowChange::Minimised); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->SysCommand(dui::SC_RESTORE);
        window->ShowWindow(true);
        page.lines.clear();
        ASSERT_TRUE(capture->arm(c.request, page));
        c.act(*window);
        EXPECT_FALSE(capture->armed());
        EXPECT_FALSE(script->keyboardHeld);
        EXPECT_FALSE(script->watching);
        EXPECT_EQ(page.texts(), Lines{"ended window hidden"});
    }
}

TEST_F(CaptureTest, DestroyingTheWindowLetsGoAndForgetsIt) {
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    OutsideButtonReport outside = script->reports.back();
    window->DestroyWindow();
    EXPECT_FALSE(capture->armed());
    EXPECT_FALSE(script->keyboardHeld);
    EXPECT_FALSE(script->watching);
    outside(CapturedButtonId::Left, true, 1);
    EXPECT_EQ(capture->arm(kKeyboardKey, page), Status::Unavailable);
    // The program is shutting down: nobody is told.
    EXPECT_TRUE(page.lines.empty());
}

TEST_F(CaptureTest, TheCapturePageLetsGoOnEveryNotificationRoutedToIt) {
    std::unique_ptr<ui::FeaturePage> routed = makeCapturePage(*capture);
    ASSERT_TRUE(capture->arm(kMouseMacro, page));
    dui::TNotifyUI tabChange;
    tabChange.sType = dui::DUI_MSGTYPE_SELECTCHANGED;
    tabChange.pSender = window->FindControl("option");
    routed->OnNotify(tabChange);
    EXPECT_FALSE(capture->armed());
    EXPECT_FALSE(script->keyboardHeld);
    EXPECT_FALSE(script->watching);
    // The page asked for it: no end is reported.
    EXPECT_TRUE(page.lines.empty());
}

TEST_F(CaptureTest, TheHintFollowsTheSystem) {
    EXPECT_FALSE(capture->desktopMayKeepKeys());
    script->keepsKeys = true;
    EXPECT_TRUE(capture->desktopMayKeepKeys());
}

} // namespace
} // namespace quellix::input::test

namespace quellix::input::test {
namespace {

// A page that has its key lets go of the capture from inside the delivery:
// the keyboard is let go once the delivery has returned, not during it.
class OneKeyPage final : public CaptureListener {
public:
    InputCapture* capture = nullptr;
    std::shared_ptr<SystemScript> script;
    bool heldDuringDisarm = false;
    void OnCapturedKey(const CapturedKey&) override {
        capture->disarm();
        heldDuringDisarm = script->keyboardHeld;
    }
};

TEST_F(CaptureTest, ADisarmDuringADeliveryLetsGoAfterIt) {
    OneKeyPage one;
    one.capture = capture.get();
    one.script = script;
    ASSERT_TRUE(capture->arm({CaptureMode::MouseKey, true, false}, one).ok());
    EXPECT_TRUE(key(kScanA, true));
    EXPECT_TRUE(one.heldDuringDisarm);
    EXPECT_FALSE(script->keyboardHeld);
    EXPECT_FALSE(capture->armed());
    // Arming again inside a delivery keeps the keyboard held.
    struct Rearm final : CaptureListener {
        InputCapture* capture = nullptr;
        void OnCapturedKey(const CapturedKey&) override {
            EXPECT_TRUE(capture->arm({CaptureMode::MouseKey, true, false}, *this).ok());
        }
    } rearm;
    rearm.capture = capture.get();
    ASSERT_TRUE(capture->arm({CaptureMode::MouseKey, true, false}, rearm).ok());
    EXPECT_TRUE(key(kScanB, true));
    EXPECT_TRUE(capture->armed());
    EXPECT_TRUE(script->keyboardHeld);
}

} // namespace
} // namespace quellix::input::test
