#pragma once
// A headless window with record areas, a scripted capture system and a page
// that writes down what it gets, for the capture's tests.

#include "quellix/dui/dui.h"
#include "quellix/dui/headless.h"
#include "quellix/input/capture.h"
#include "quellix/input/capture_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quellix::input::test {

// Points of data/capture.xml (a 400 x 320 window).
inline constexpr dui::POINT kStopButton{200, 30};
inline constexpr dui::POINT kMouseArea{200, 100};
inline constexpr dui::POINT kKeyboardArea{200, 180};

// X11 and Wayland scan codes: evdev + 8.
inline constexpr std::uint32_t kScanA = 30 + 8;
inline constexpr std::uint32_t kScanB = 48 + 8;

class CaptureWindow : public dui::WindowImplBase {
public:
    dui::CDuiString GetWindowClassName() const override { return "CaptureWnd"; }
    dui::CDuiString GetSkinFile() override { return "capture.xml"; }
};

// What the scripted system was asked, and what it answers.
struct SystemScript {
    Result holdAnswer = Result::success();
    Result watchAnswer = Result::success();
    bool keepsKeys = false;
    bool keyboardHeld = false;
    bool watching = false;
    // The report of each watch started, in order.
    std::vector<OutsideButtonReport> reports;
    std::vector<std::string> calls;
};

class ScriptedSystem final : public CaptureSystem {
public:
    explicit ScriptedSystem(std::shared_ptr<SystemScript> script) : script_(std::move(script)) {}
    Result holdKeyboard() override {
        script_->calls.push_back("hold keyboard");
        script_->keyboardHeld = script_->holdAnswer.ok();
        return Result(script_->holdAnswer);
    }
    void releaseKeyboard() override {
        script_->calls.push_back("release keyboard");
        script_->keyboardHeld = false;
    }
    Result watchOutsideButtons(OutsideButtonReport report) override {
        script_->calls.push_back("watch buttons");
        script_->watching = script_->watchAnswer.ok();
        if (script_->watching) {
            script_->reports.push_back(std::move(report));
        }
        return Result(script_->watchAnswer);
    }
    void stopOutsideButtons() override {
        script_->calls.push_back("stop buttons");
        script_->watching = false;
    }
    bool desktopMayKeepKeys() const override { return script_->keepsKeys; }

private:
    std::shared_ptr<SystemScript> script_;
};

// A page: every event as one line ("key 30 down", "key 30 up repeat",
// "left down", "ended focus lost"), with the generation it carried.
class RecordingPage final : public CaptureListener {
public:
    struct Line {
        std::string text;
        std::uint32_t generation;
    };
    std::vector<Line> lines;

    void OnCapturedKey(const CapturedKey& key) override {
        add("key " + std::to_string(key.evdevCode) + (key.pressed ? " down" : " up") +
                (key.autoRepeat ? " repeat" : ""),
            key.generation);
    }
    void OnCapturedButton(const CapturedButton& button) override {
        static const char* names[] = {"left", "right", "middle", "back", "forward"};
        add(std::string(names[int(button.button)]) + (button.pressed ? " down" : " up"),
            button.generation);
    }
    void OnCaptureEnded(const CaptureEnded& ended) override {
        add(ended.reason == CaptureEndReason::FocusLost ? "ended focus lost"
                                                        : "ended window hidden",
            ended.generation);
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Line& line : lines) {
            out.push_back(line.text);
        }
        return out;
    }

private:
    void add(std::string text, std::uint32_t generation) {
        lines.push_back({std::move(text), generation});
    }
};

class CaptureTest : public ::testing::Test {
protected:
    CaptureTest() {
        toolkit.resources().SetResourcePath(QUELLIX_CAPTURE_TEST_DATA);
        EXPECT_NE(
            window->Create(dui::kNullWindow, "capture", dui::UI_WNDSTYLE_FRAME, 0, 0, 0, 400, 320),
            dui::kNullWindow);
        backend.Pump();
        window->GetPaintManager().UpdateLayout();
        capture = std::make_unique<InputCapture>(*window, std::make_unique<ScriptedSystem>(script));
    }
    ~CaptureTest() override {
        capture.reset();
        if (dui::IsWindow(window->GetHWND())) {
            window->DestroyWindow();
        }
    }

    dui::CPaintManagerUI& pm() { return window->GetPaintManager(); }
    // A key as the view hands it over; true when the capture took it.
    bool key(std::uint32_t scanCode, bool pressed, bool autoRepeat = false) {
        return pm().RawKey({scanCode, pressed, autoRepeat, ++clock});
    }
    void button(dui::MouseButton which, bool pressed, dui::POINT at) {
        pm().RawButton({which, pressed, at, ++clock});
    }
    void click(dui::POINT at, dui::MouseButton which = dui::MouseButton::Left) {
        button(which, true, at);
        button(which, false, at);
    }

    dui::HeadlessBackend backend;
    dui::Toolkit toolkit{backend};
    std::unique_ptr<CaptureWindow> window = std::make_unique<CaptureWindow>();
    std::shared_ptr<SystemScript> script = std::make_shared<SystemScript>();
    std::unique_ptr<InputCapture> capture;
    RecordingPage page;
    std::uint64_t clock = 1000;
};

} // namespace quellix::input::test
