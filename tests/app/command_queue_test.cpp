// The device command queue on its own: jobs run in order on the queue's
// thread, their results come back through the dispatcher, settings that
// have not gone out yet coalesce, and a stop ends what runs and drops the
// rest.  Each test waits on what the code raises (a posted result, an event
// a job sets), never on a number of passes.

#include "quellix/device/command_queue.h"
#include "quellix/dui/dispatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace quellix::device {
namespace {

using namespace std::chrono_literals;

class CommandQueueTest : public ::testing::Test {
protected:
    // Runs posted results until the queue has delivered every one.
    void settle() {
        while (queue_.busy()) {
            ASSERT_TRUE(ui_.waitForWork(10s)) << "a result never came back";
            ui_.runPending();
        }
    }
    CommandQueue::Job job(std::string what, std::string key, std::function<void()> body = {}) {
        return {what, std::move(key),
                [this, what, body = std::move(body)](DeviceSession&, platform::Event&) {
                    ran_.push_back(what); // the queue's thread only
                    threads_.push_back(std::this_thread::get_id());
                    if (body) {
                        body();
                    }
                    return what == "refused" ? Result::failure(Status::Rejected, what)
                                             : Result::success();
                },
                [this, what](const Result& result) {
                    delivered_.push_back(what + (result ? "" : " failed"));
                    EXPECT_TRUE(ui_.isUiThread());
                }};
    }
    // A first job that holds the queue until `release` is set, so that the
    // next ones wait in line.
    CommandQueue::Job blocker() {
        return job("blocker", {}, [this] {
            started_.set();
            release_.wait(platform::kInfinite);
        });
    }

    dui::Dispatcher ui_;
    DeviceSession session_;
    CommandQueue queue_{session_, [this](CommandQueue::Task task) { ui_.post(std::move(task)); },
                        "test"};
    platform::Event started_{platform::Event::Reset::Manual};
    platform::Event release_{platform::Event::Reset::Manual};
    std::vector<std::string> ran_;
    std::vector<std::thread::id> threads_;
    std::vector<std::string> delivered_;
};

TEST_F(CommandQueueTest, JobsRunInOrderOffTheUiThreadAndReportBack) {
    std::vector<bool> busy;
    queue_.setBusyObserver([&](bool now) { busy.push_back(now); });
    queue_.submit(job("first", {}));
    queue_.submit(job("refused", {}));
    queue_.submit(job("third", {}));
    EXPECT_TRUE(queue_.busy());
    settle();
    EXPECT_EQ(ran_, (std::vector<std::string>{"first", "refused", "third"}));
    for (const auto& id : threads_) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
    EXPECT_EQ(delivered_, (std::vector<std::string>{"first", "refused failed", "third"}));
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(CommandQueueTest, ASettingThatHasNotGoneOutIsReplacedInItsPlace) {
    queue_.submit(blocker());
    ASSERT_TRUE(started_.wait(10s));
    // While the device is busy the user drags a slider and picks a colour.
    queue_.submit(job("rate 1", "rate"));
    queue_.submit(job("colour", "colour"));
    queue_.submit(job("rate 2", "rate"));
    queue_.submit(job("rate 3", "rate"));
    release_.set();
    settle();
    EXPECT_EQ(ran_, (std::vector<std::string>{"blocker", "rate 3", "colour"}));
    EXPECT_EQ(delivered_, (std::vector<std::string>{"blocker", "rate 3", "colour"}));
}

TEST_F(CommandQueueTest, StopEndsTheRunningJobAndDropsTheRest) {
    bool reported = false;
    queue_.submit({"pause",
                   {},
                   [&](DeviceSession&, platform::Event& stop) {
                       started_.set();
                       // A job that pauses waits on the queue's stop event.
                       return stop.wait(platform::kInfinite)
                                  ? Result::failure(Status::Cancelled, "pause")
                                  : Result::success();
                   },
                   [&](const Result&) { reported = true; }});
    queue_.submit(job("never", {}));
    ASSERT_TRUE(started_.wait(10s));
    queue_.stop();
    EXPECT_TRUE(ran_.empty());
    // What was posted and what comes later finds no queue to report to.
    ui_.runPending();
    EXPECT_FALSE(reported);
    EXPECT_TRUE(delivered_.empty());
    queue_.submit(job("after the stop", {}));
    EXPECT_FALSE(queue_.busy());
    ui_.runPending();
    EXPECT_TRUE(ran_.empty());
}

} // namespace
} // namespace quellix::device
