#include "quellix/device/command_queue.h"

#include "quellix/platform/debug.h"
#include "quellix/platform/thread_name.h"

#include <algorithm>
#include <utility>

namespace quellix::device {

CommandQueue::CommandQueue(DeviceSession& session, Post post, std::string name)
    : session_(session), post_(std::move(post)), name_(std::move(name)) {}

CommandQueue::~CommandQueue() {
    stop();
}

void CommandQueue::submit(Job job) {
    const bool wasIdle = shared_->outstanding == 0;
    {
        std::lock_guard hold(mutex_);
        if (stopping_) {
            platform::debugOutput(name_ + " commands stopped: " + job.what + " dropped");
            return;
        }
        const auto same = job.key.empty()
                              ? jobs_.end()
                              : std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& queued) {
                                    return queued.key == job.key;
                                });
        if (same != jobs_.end()) {
            // The newer setting supersedes one that has not gone out yet.
            *same = std::move(job);
            return;
        }
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { runJobs(); });
        }
    }
    ++shared_->outstanding;
    wake_.notify_one();
    if (wasIdle && shared_->observer) {
        shared_->observer(true);
    }
}

bool CommandQueue::busy() const {
    return shared_->outstanding > 0;
}

void CommandQueue::setBusyObserver(std::function<void(bool busy)> observer) {
    shared_->observer = std::move(observer);
}

void CommandQueue::settle(const std::shared_ptr<Shared>& shared) {
    if (shared->outstanding > 0 && --shared->outstanding == 0 && shared->observer) {
        shared->observer(false);
    }
}

void CommandQueue::runJobs() {
    platform::setCurrentThreadName(name_ + " commands");
    for (;;) {
        Job job;
        {
            std::unique_lock hold(mutex_);
            wake_.wait(hold, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) {
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The job's `done` decides what a failure becomes (shown, logged).
        Result result = job.run ? job.run(session_, stop_) : Result::success();
        post_([weak = std::weak_ptr<Shared>(shared_), done = std::move(job.done),
               result = std::move(result)] {
            const auto shared = weak.lock();
            if (!shared) {
                return; // the queue is gone, and whoever waited for this with it
            }
            if (done) {
                done(result);
            }
            settle(shared);
        });
    }
}

void CommandQueue::stop() {
    std::size_t dropped = 0;
    {
        std::lock_guard hold(mutex_);
        if (stopping_ && !thread_.joinable()) {
            return;
        }
        stopping_ = true;
        dropped = jobs_.size();
        jobs_.clear();
    }
    stop_.set();
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (dropped > 0) {
        platform::debugOutputf("%s commands stopped: %zu not sent", name_.c_str(), dropped);
    }
    // Whatever was posted and not delivered yet finds the queue gone.
    shared_ = std::make_shared<Shared>();
}

} // namespace quellix::device
