#pragma once
// One device's command queue: the device commands the user causes (page
// edits, slot switches, resets, uploads of several brackets) run here, one
// after another in the order they were submitted, on a thread of the
// queue's own, so that the window never waits on the device however slowly
// it answers.
//
// A job runs a function with the device's session and returns a Result;
// the queue hands that result to the job's `done` through `post` (the
// window's dispatcher), so `done` runs on the UI thread, where it may show
// a failure and refresh controls.  Jobs take the session's lock themselves
// (every session command does), for as long as one bracket of theirs needs
// it, so lighting frames fall between brackets, never inside one.
//
// Coalescing: a job may carry a key ("report rate", "DPI 3").  A job that
// has not started yet is replaced by a newer one with the same key, which
// keeps the older one's place in line; the replaced job's `done` never
// runs.  A slider that moves thus writes the position it stopped at, not
// every position it passed.
//
// Progress: `busy()` is true from a submission until the `done` of the last
// job has run, and the busy observer hears each change (on the UI thread),
// so the window can show a progress indicator while a device works.
//
// Construct, submit and destroy on the UI thread (the thread that runs the
// posted tasks): the queue's destruction then also drops results that were
// posted but not yet delivered.

#include "quellix/device/device_session.h"
#include "quellix/platform/event.h"
#include "quellix/platform/result.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace quellix::device {

class CommandQueue {
public:
    using Task = std::function<void()>;
    // Hands a task to the UI thread to run later (it must not run it
    // inline); a task it drops is simply not run.
    using Post = std::function<void(Task)>;
    // What a job does with the session.  `stop` is signalled when the queue
    // is stopped: a job of several steps or with a pause looks at it (or
    // waits on it) between them and returns Status::Cancelled.
    using Run = std::function<Result(DeviceSession& session, platform::Event& stop)>;
    // The job's result, on the UI thread.
    using Done = std::function<void(const Result& result)>;

    struct Job {
        std::string what; // names the job in the trace: "report rate", "slot 3"
        std::string key;  // jobs with the same non-empty key coalesce
        Run run;
        Done done; // may be empty
    };

    // `name` names the queue's thread and its trace lines ("mouse").
    CommandQueue(DeviceSession& session, Post post, std::string name);
    // stop().
    ~CommandQueue();
    CommandQueue(const CommandQueue&) = delete;
    CommandQueue& operator=(const CommandQueue&) = delete;

    // Queues a job; the queue's thread starts with the first one.  After
    // stop() jobs are dropped (with a trace line).
    void submit(Job job);

    // A job is waiting, running, or its result has not been delivered yet.
    bool busy() const;
    // Hears every change of busy() on the UI thread: true when a job is
    // submitted to an idle queue, false after the last job's `done` ran.
    void setBusyObserver(std::function<void(bool busy)> observer);

    // Signals `stop`, drops the jobs that have not started, and waits until
    // the running job (if any) has returned: a job that looks at `stop`
    // ends at its next step, one in the middle of an exchange when that
    // exchange gives up.  Results not delivered by now are dropped.
    void stop();

private:
    // What posted deliveries share with the queue: the busy count and the
    // observer, alive while the queue is.
    struct Shared {
        int outstanding = 0; // UI thread only
        std::function<void(bool)> observer;
    };

    void runJobs();
    // UI thread: a job's result arrived (or a job was dropped unseen).
    static void settle(const std::shared_ptr<Shared>& shared);

    DeviceSession& session_;
    Post post_;
    std::string name_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    platform::Event stop_{platform::Event::Reset::Manual};

    std::mutex mutex_; // guards jobs_, stopping_, thread_ start
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace quellix::device
