#include "served_device.h"

#include "dump.h"
#include "factory_defaults.h"

#include <algorithm>
#include <stdexcept>

namespace quellix::sim {

namespace {
constexpr std::size_t kRequestLogLength = 256;
} // namespace

Firmware& ServedDevice::firmwareOrThrow() {
    if (!firmware_) {
        throw std::out_of_range(std::string(modelName(model_)) + " was never plugged");
    }
    return *firmware_;
}

void ServedDevice::powerOn(std::uint16_t productId) {
    if (!firmware_ || firmware_->productId() != productId) {
        firmware_ = std::make_unique<Firmware>(model_, productId);
    }
    firmware_->powerOn();
}

void ServedDevice::setPlugged(bool plugged) {
    plugged_ = plugged;
    if (!plugged) {
        pending_.clear();
        unplugAfter = 0;
    }
}

ServedDevice::Outcome ServedDevice::receive(std::span<const std::uint8_t> packet,
                                            std::chrono::microseconds defaultLatency) {
    ++stats_.framesReceived;
    Report logged{};
    std::copy_n(packet.begin(), std::min(packet.size(), logged.size()), logged.begin());
    requestLog_.push_back(logged);
    if (requestLog_.size() > kRequestLogLength) {
        requestLog_.pop_front();
    }
    if (unplugAfter > 0 && --unplugAfter == 0) {
        return Outcome::Unplug;
    }
    Reply reply;
    if (statusCount > 0) {
        --statusCount;
        reply.report = Firmware::refusal(packet, injectedStatus);
    } else {
        reply.report = firmware_->handle(packet);
    }
    if (dropCount > 0) {
        --dropCount; // carried out, but the answer is lost
        return Outcome::Queued;
    }
    const std::chrono::microseconds delay = latency.value_or(defaultLatency);
    const Clock::time_point now = Clock::now();
    Clock::time_point due = now + delay;
    const bool heldBack = spikeCount > 0;
    if (heldBack) {
        --spikeCount;
        due = now + spike;
    }
    // Replies keep their order, at most one report per polling interval.
    // A request that came while a reply was held back is answered one
    // latency after that reply: the late duplicate of a repeated request.
    if (!pending_.empty()) {
        const PendingReply& last = pending_.back();
        due = std::max(
            due, last.due + (last.heldBack ? std::max(delay, kPollingInterval) : kPollingInterval));
    }
    if (shortCount > 0) {
        --shortCount;
        reply.size = shortLength;
    }
    pending_.push_back({due, reply, heldBack});
    return Outcome::Queued;
}

std::optional<ServedDevice::Reply> ServedDevice::takeDue(Clock::time_point now) {
    if (!plugged_ || pending_.empty() || pending_.front().due > now) {
        return std::nullopt;
    }
    const Reply reply = pending_.front().reply;
    pending_.pop_front();
    ++stats_.repliesSent;
    if (reply.report[7] != status::kOk) {
        ++stats_.errorReplies;
    }
    return reply;
}

std::optional<Clock::time_point> ServedDevice::nextDue() const {
    if (!plugged_ || pending_.empty()) {
        return std::nullopt;
    }
    return pending_.front().due;
}

DeviceStats ServedDevice::stats() const {
    return collectStats(stats_, requestLog_, firmware_.get());
}

std::string ServedDevice::dump() {
    return formatDump(firmwareOrThrow(), stats(), plugged_);
}

} // namespace quellix::sim
