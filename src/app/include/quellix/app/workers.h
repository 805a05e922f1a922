#pragma once
// The main window's worker threads: each gets its own manual-reset stop
// event, they start in the order of the list the window gives (the list in
// main_wnd.cpp is the one place that order is written), and the shutdown
// signals them all and waits for them together with a deadline.

#include "quellix/platform/event.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace quellix::app {

struct WorkerEntry {
    std::string_view name;
    // Runs on the worker's thread until `stop` is signalled.
    std::function<void(platform::Event& stop)> body;
};

class WorkerSet {
public:
    enum class StopResult { AllEnded, TimedOut };

    WorkerSet();
    // Signals and waits for whatever still runs (without a deadline).
    ~WorkerSet();
    WorkerSet(const WorkerSet&) = delete;
    WorkerSet& operator=(const WorkerSet&) = delete;

    // Starts every worker of `entries` in order, pausing `pauseAfterFirst`
    // after the first one.  Once per set.
    void start(std::vector<WorkerEntry> entries, std::chrono::milliseconds pauseAfterFirst);
    bool started() const { return !threads_.empty(); }

    // Signals every stop event, then waits until all workers ended or the
    // deadline passed, calling `whileWaiting` every few milliseconds (the
    // UI thread answers the messages workers are blocked sending).  Workers
    // that did not end are left running on their own (detached); whatever
    // they use must outlive them.
    StopResult stopAll(std::chrono::milliseconds deadline,
                       const std::function<void()>& whileWaiting = {});

private:
    // Shared with the threads: a worker left running after the deadline
    // still has its event.
    std::vector<std::shared_ptr<platform::Event>> stops_;
    std::vector<std::thread> threads_;
    struct Exits {
        std::mutex mutex;
        std::condition_variable ended;
        std::vector<bool> done;
    };
    std::shared_ptr<Exits> exits_ = std::make_shared<Exits>();
};

// The trace the shutdown writes for the wait's outcome.
std::string_view shutdownWaitTrace(WorkerSet::StopResult result);

} // namespace quellix::app
