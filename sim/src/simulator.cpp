// The socket simulator: the served-device core with the socket transport.

#include "quellix/sim/simulator.h"

#include "device_server.h"
#include "socket_transport.h"

#include <algorithm>
#include <stdexcept>

namespace quellix::sim {

struct Simulator::Impl {
    explicit Impl(Options options)
        : server({std::move(options.dir), options.replyLatency, "quellix-sim"},
                 makeSocketTransport()) {}

    template <class Task> auto run(Task task) -> decltype(task()) {
        return server.run(std::move(task));
    }
    ServedDevice& device(Model model) { return server.device(model); }
    Firmware& firmwareOf(Model model) { return server.device(model).firmwareOrThrow(); }

    DeviceServer server;
};

Simulator::Simulator(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Simulator::~Simulator() = default;

const std::filesystem::path& Simulator::dir() const {
    return impl_->server.dir();
}

void Simulator::plug(Model model, std::uint16_t keyboardProductId) {
    impl_->run([&] { impl_->server.plug(model, keyboardProductId); });
}

void Simulator::unplug(Model model) {
    impl_->run([&] { impl_->server.unplug(model); });
}

bool Simulator::isPlugged(Model model) const {
    return impl_->run([&] { return impl_->device(model).plugged(); });
}

void Simulator::dropReplies(Model model, int count) {
    impl_->run([&] { impl_->device(model).dropCount = std::max(0, count); });
}

void Simulator::replyWithStatus(Model model, std::uint8_t status, int count) {
    impl_->run([&] {
        ServedDevice& d = impl_->device(model);
        d.injectedStatus = status;
        d.statusCount = std::max(0, count);
    });
}

void Simulator::setReplyLatency(Model model, std::chrono::microseconds latency) {
    impl_->run([&] { impl_->device(model).latency = latency; });
}

void Simulator::spikeReplies(Model model, std::chrono::microseconds delay, int count) {
    impl_->run([&] {
        ServedDevice& d = impl_->device(model);
        d.spike = delay;
        d.spikeCount = std::max(0, count);
    });
}

void Simulator::shortenReplies(Model model, std::size_t bytes, int count) {
    if (bytes == 0 || bytes >= kReportSize) {
        throw std::invalid_argument("a short reply has 1..63 bytes");
    }
    impl_->run([&] {
        ServedDevice& d = impl_->device(model);
        d.shortLength = bytes;
        d.shortCount = std::max(0, count);
    });
}

void Simulator::unplugAfterFrames(Model model, int frames) {
    impl_->run([&] {
        ServedDevice& d = impl_->device(model);
        if (frames <= 0) {
            impl_->server.unplug(model);
        } else {
            d.unplugAfter = frames;
        }
    });
}

void Simulator::notify(Model model, std::uint16_t usage) {
    impl_->run([&] { impl_->server.notify(model, usage); });
}

std::vector<std::uint8_t> Simulator::memory(Model model, std::size_t offset,
                                            std::size_t length) const {
    return memory(model, Region::Slots, offset, length);
}

void Simulator::writeMemory(Model model, std::size_t offset,
                            const std::vector<std::uint8_t>& bytes) {
    writeMemory(model, Region::Slots, offset, bytes);
}

std::vector<std::uint8_t> Simulator::memory(Model model, Region region, std::size_t offset,
                                            std::size_t length) const {
    return impl_->run([&] {
        const auto& area = impl_->firmwareOf(model).region(region);
        if (offset > area.size() || length > area.size() - offset) {
            throw std::out_of_range("memory range beyond the area");
        }
        return std::vector<std::uint8_t>(area.begin() + static_cast<long>(offset),
                                         area.begin() + static_cast<long>(offset + length));
    });
}

void Simulator::writeMemory(Model model, Region region, std::size_t offset,
                            const std::vector<std::uint8_t>& bytes) {
    impl_->run([&] {
        auto& area = impl_->firmwareOf(model).region(region);
        if (offset > area.size() || bytes.size() > area.size() - offset) {
            throw std::out_of_range("memory range beyond the area");
        }
        std::copy(bytes.begin(), bytes.end(), area.begin() + static_cast<long>(offset));
    });
}

std::size_t Simulator::regionSize(Model model, Region region) const {
    return impl_->run([&] { return impl_->firmwareOf(model).region(region).size(); });
}

std::uint16_t Simulator::productId(Model model) const {
    return impl_->run([&]() -> std::uint16_t {
        const Firmware* firmware = impl_->device(model).firmware();
        return firmware != nullptr ? firmware->productId() : 0;
    });
}

DeviceStats Simulator::stats(Model model) const {
    return impl_->run([&] { return impl_->device(model).stats(); });
}

std::string Simulator::dump(Model model) const {
    return impl_->run([&] { return impl_->server.dump(model); });
}

} // namespace quellix::sim
