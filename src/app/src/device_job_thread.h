#pragma once
// A thread of its own that runs device jobs one after another, in the
// order they were posted.  The destructor lets the job that runs finish,
// drops the ones still waiting and joins.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace quellix::app {

class DeviceJobThread {
public:
    using Job = std::function<void()>;

    DeviceJobThread() : thread_([this] { Run(); }) {}
    ~DeviceJobThread() {
        {
            std::lock_guard hold(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_one();
        thread_.join();
    }
    DeviceJobThread(const DeviceJobThread&) = delete;
    DeviceJobThread& operator=(const DeviceJobThread&) = delete;

    void Post(Job job) {
        {
            std::lock_guard hold(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock hold(mutex_);
        for (;;) {
            wake_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                return;
            }
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            hold.unlock();
            job();
            hold.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_; // last: it starts once the rest is built
};

} // namespace quellix::app
