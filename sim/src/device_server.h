#pragma once
// The served-device core shared by the socket simulator and the UHID
// server: one thread owns the devices (firmware, faults, pending replies,
// counters), the control socket and the transport, and runs the one poll
// loop.  Public calls of the simulators run as tasks on that thread, so
// nothing is shared between threads except the task queue.

#include "control_protocol.h"
#include "device_transport.h"
#include "served_device.h"
#include "server_directory.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace quellix::sim {

struct ServerOptions {
    std::filesystem::path dir; // see ServerDirectory
    std::chrono::microseconds replyLatency{2000};
    std::string_view tempPrefix = "quellix-sim";
};

class DeviceServer final : public ControlTarget, private DeviceTransport::Host {
public:
    // Refuses (std::runtime_error) a directory another server serves; the
    // control.sock a dead server left behind is removed.
    DeviceServer(ServerOptions options, std::unique_ptr<DeviceTransport> transport);
    // Unplugs every device, removes control.sock and the directory it made.
    ~DeviceServer() override;
    DeviceServer(const DeviceServer&) = delete;
    DeviceServer& operator=(const DeviceServer&) = delete;

    const std::filesystem::path& dir() const { return directory_.path(); }

    // Runs `task` on the server thread and returns its result (or rethrows).
    // Only other threads call this; tasks call the functions below directly.
    template <class Task> auto run(Task task) -> decltype(task()) {
        using Result = decltype(task());
        auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
        std::future<Result> result = packaged->get_future();
        queue([packaged] { (*packaged)(); });
        return result.get();
    }

    // Server thread only.
    ServedDevice& device(Model model);

    // ControlTarget: what the control commands and the public calls do.
    std::vector<std::pair<Model, std::uint16_t>> plugged() const override;
    void plug(Model model, std::uint16_t keyboardProductId) override;
    void unplug(Model model) override;
    void notify(Model model, std::uint16_t usage) override;
    std::string dump(Model model) override;
    FaultSettings& faults(Model model) override { return device(model); }
    bool offers(std::string_view verb) const override { return transport_->offers(verb); }

private:
    void requestArrived(Model model, std::span<const std::uint8_t> packet) override;
    void channelLost(Model model) override { unplug(model); }

    void queue(std::function<void()> task);
    void runTasks();
    void handleControlClient(int fd, short revents);
    std::vector<PollWatch> watches();
    void sendDueReplies();
    std::optional<Clock::time_point> nextDue() const;
    void loop();

    ServerOptions options_;
    ServerDirectory directory_;
    std::unique_ptr<DeviceTransport> transport_;
    int wakeFd_ = -1;
    int controlFd_ = -1;
    std::vector<int> controlClients_;
    // Indexed by the kind.
    std::array<ServedDevice, 3> devices_{ServedDevice{Model::Keyboard}, ServedDevice{Model::Mouse},
                                         ServedDevice{Model::MousePad}};
    bool stopping_ = false;

    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    std::thread loopThread_;
};

} // namespace quellix::sim
