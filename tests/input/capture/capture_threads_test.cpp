// Buttons seen outside the window come from a thread of the window system's
// (the X11 raw events are read on one) through the toolkit's dispatcher; a
// report still on its way when the capture is armed anew is dropped there.

#include "capture_fixture.h"

#include "quellix/platform/event.h"

#include <chrono>
#include <thread>

namespace quellix::input::test {
namespace {

using namespace std::chrono_literals;

// Each watch starts a thread that reports one left press once told to, as
// the X11 watch reports what its connection reads.
class ThreadedSystem final : public CaptureSystem {
public:
    struct Watch {
        platform::Event go{platform::Event::Reset::Manual};
        platform::Event posted{platform::Event::Reset::Manual};
        std::thread thread;
    };
    std::vector<std::unique_ptr<Watch>>& watches;

    explicit ThreadedSystem(std::vector<std::unique_ptr<Watch>>& w) : watches(w) {}
    Result holdKeyboard() override { return Result::success(); }
    void releaseKeyboard() override {}
    Result watchOutsideButtons(OutsideButtonReport report) override {
        auto& watch = *watches.emplace_back(std::make_unique<Watch>());
        watch.thread = std::thread([&watch, report = std::move(report)] {
            watch.go.wait(platform::kInfinite);
            dui::PostTask([report] { report(CapturedButtonId::Left, true, 7); });
            watch.posted.set();
        });
        return Result::success();
    }
    // The thread is not stopped: its report may already be on its way.
    void stopOutsideButtons() override {}
    bool desktopMayKeepKeys() const override { return false; }
};

class CaptureThreadsTest : public CaptureTest {
protected:
    CaptureThreadsTest() {
        capture =
            std::make_unique<InputCapture>(*window, std::make_unique<ThreadedSystem>(watches));
    }
    ~CaptureThreadsTest() override {
        for (auto& watch : watches) {
            watch->go.set();
            watch->thread.join();
        }
        backend.Pump();
    }
    // Lets a watch's thread report and waits until its report is posted.
    void report(std::size_t watch) {
        watches.at(watch)->go.set();
        ASSERT_TRUE(watches.at(watch)->posted.wait(10s));
        backend.Pump();
    }

    std::vector<std::unique_ptr<ThreadedSystem::Watch>> watches;
};

TEST_F(CaptureThreadsTest, AReportOfTheEarlierArmingIsDroppedOnTheUiThread) {
    const CaptureRequest recording{CaptureMode::KeyboardMacro, false, true};
    ASSERT_TRUE(capture->arm(recording, page));
    ASSERT_TRUE(capture->arm(recording, page));
    const std::uint32_t current = capture->generation();

    report(0);
    EXPECT_TRUE(page.lines.empty());

    report(1);
    ASSERT_EQ(page.texts(), std::vector<std::string>{"left down"});
    EXPECT_EQ(page.lines[0].generation, current);
}

TEST_F(CaptureThreadsTest, AReportArrivingAfterTheCaptureIsGoneIsDropped) {
    ASSERT_TRUE(capture->arm({CaptureMode::MouseMacro, false, true}, page));
    capture.reset();
    report(0);
    EXPECT_TRUE(page.lines.empty());
}

} // namespace
} // namespace quellix::input::test
