#include "device_server.h"

#include "descriptors.h"
#include "factory_defaults.h"
#include "unix_socket.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace quellix::sim {

namespace fs = std::filesystem;

namespace {

// The order `list` reports the plugged devices in.
constexpr std::array<Model, 3> kListOrder{Model::Mouse, Model::MousePad, Model::Keyboard};

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

DeviceServer::DeviceServer(ServerOptions options, std::unique_ptr<DeviceTransport> transport)
    : options_(std::move(options)), directory_(options_.dir, options_.tempPrefix),
      transport_(std::move(transport)) {
    try {
        wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeFd_ < 0) {
            throw std::system_error(errno, std::generic_category(), "eventfd");
        }
        const fs::path control = dir() / "control.sock";
        if (fs::exists(fs::symlink_status(control))) {
            if (socketIsServed(control)) {
                throw std::runtime_error("a simulator already serves " + dir().native());
            }
            fs::remove(control); // left behind by a server that died
        }
        transport_->start(*this, dir());
        controlFd_ = listenSeqpacket(control);
    } catch (...) {
        closeFd(wakeFd_);
        throw;
    }
    loopThread_ = std::thread([this] { loop(); });
}

DeviceServer::~DeviceServer() {
    run([this] {
        for (ServedDevice& d : devices_) {
            unplug(d.model());
        }
        for (int& fd : controlClients_) {
            closeFd(fd);
        }
        controlClients_.clear();
        std::error_code ignored;
        fs::remove(dir() / "control.sock", ignored);
        closeFd(controlFd_);
        stopping_ = true;
    });
    loopThread_.join();
    closeFd(wakeFd_);
}

ServedDevice& DeviceServer::device(Model model) {
    return devices_[device::kindIndex(model)];
}

// --- devices ---------------------------------------------------------------

std::vector<std::pair<Model, std::uint16_t>> DeviceServer::plugged() const {
    std::vector<std::pair<Model, std::uint16_t>> list;
    for (Model model : kListOrder) {
        const ServedDevice& d = devices_[device::kindIndex(model)];
        if (d.plugged()) {
            list.emplace_back(model, d.firmware()->productId());
        }
    }
    return list;
}

void DeviceServer::plug(Model model, std::uint16_t keyboardProductId) {
    ServedDevice& d = device(model);
    const std::uint16_t productId = productIdOf(model, keyboardProductId);
    if (model == Model::Keyboard && !isKeyboardProductId(productId)) {
        throw std::invalid_argument("keyboard product id must be " + keyboardProductIdChoice());
    }
    if (d.plugged() && d.firmware()->productId() == productId) {
        return;
    }
    unplug(model);
    d.powerOn(productId);
    try {
        transport_->open(model, productId);
    } catch (...) {
        transport_->close(model);
        throw;
    }
    d.setPlugged(true);
}

void DeviceServer::unplug(Model model) {
    ServedDevice& d = device(model);
    if (!d.plugged()) {
        return;
    }
    transport_->close(model);
    d.setPlugged(false);
}

void DeviceServer::notify(Model model, std::uint16_t usage) {
    if (usage < kFirstConsumerUsage || usage > kLastConsumerUsage) {
        throw std::invalid_argument("consumer usage must be 0x0001..0x0403");
    }
    if (!device(model).plugged()) {
        throw std::logic_error(std::string(modelName(model)) + " is not plugged");
    }
    if (!transport_->sendNotification(model, consumerReport(usage))) {
        throw std::logic_error(std::string(modelName(model)) +
                               " has no consumer-control interface");
    }
}

std::string DeviceServer::dump(Model model) {
    return device(model).dump();
}

void DeviceServer::requestArrived(Model model, std::span<const std::uint8_t> packet) {
    ServedDevice& d = device(model);
    if (d.plugged() && d.receive(packet, options_.replyLatency) == ServedDevice::Outcome::Unplug) {
        unplug(model);
    }
}

void DeviceServer::sendDueReplies() {
    const Clock::time_point now = Clock::now();
    for (ServedDevice& d : devices_) {
        while (const auto reply = d.takeDue(now)) {
            transport_->sendReply(d.model(), std::span(reply->report).first(reply->size));
        }
    }
}

std::optional<Clock::time_point> DeviceServer::nextDue() const {
    std::optional<Clock::time_point> next;
    for (const ServedDevice& d : devices_) {
        const auto due = d.nextDue();
        if (due && (!next || *due < *next)) {
            next = due;
        }
    }
    return next;
}

// --- tasks and the control socket ------------------------------------------

void DeviceServer::queue(std::function<void()> task) {
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
    }
    const std::uint64_t one = 1;
    // An eventfd counter: the wake-up is all that matters.
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void DeviceServer::runTasks() {
    std::uint64_t count;
    [[maybe_unused]] const auto got = ::read(wakeFd_, &count, sizeof count);
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(tasksMutex_);
        ready.swap(tasks_);
    }
    for (auto& task : ready) {
        task();
    }
}

void DeviceServer::handleControlClient(int fd, short revents) {
    if (std::find(controlClients_.begin(), controlClients_.end(), fd) == controlClients_.end()) {
        return;
    }
    std::vector<std::uint8_t> packet;
    if (!(revents & POLLIN) || !receivePacket(fd, packet)) {
        dropClient(controlClients_, fd);
        return;
    }
    if (packet.empty()) {
        return;
    }
    const std::string answer = executeControlCommand(
        *this, std::string_view(reinterpret_cast<const char*>(packet.data()), packet.size()));
    (void)::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
}

// --- the loop --------------------------------------------------------------

std::vector<PollWatch> DeviceServer::watches() {
    std::vector<PollWatch> list{{wakeFd_, [this](short) { runTasks(); }}};
    if (controlFd_ >= 0) {
        list.push_back({controlFd_, [this, fd = controlFd_](short) {
                            if (controlFd_ == fd) {
                                acceptAll(fd, controlClients_);
                            }
                        }});
    }
    for (int fd : controlClients_) {
        list.push_back({fd, [this, fd](short revents) { handleControlClient(fd, revents); }});
    }
    transport_->addWatches(list);
    return list;
}

void DeviceServer::loop() {
    std::vector<pollfd> polled;
    while (!stopping_) {
        const std::vector<PollWatch> watched = watches();
        polled.clear();
        for (const PollWatch& w : watched) {
            polled.push_back({w.fd, POLLIN, 0});
        }
        int timeoutMs = -1;
        if (const auto due = nextDue()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now());
            timeoutMs = static_cast<int>(std::max<std::int64_t>(0, wait.count()));
        }
        const int ready = ::poll(polled.data(), polled.size(), timeoutMs);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        for (std::size_t i = 0; ready > 0 && i < polled.size() && !stopping_; ++i) {
            if (polled[i].revents != 0) {
                watched[i].ready(polled[i].revents);
            }
        }
        if (!stopping_) {
            sendDueReplies();
        }
    }
}

} // namespace quellix::sim
