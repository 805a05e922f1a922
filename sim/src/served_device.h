#pragma once
// One device as a server sees it, whatever carries its reports: the
// firmware (kept while unplugged, like flash), the faults it has been told
// to show, the replies waiting for their time and the counters.
//
// Pure bookkeeping on the server thread: the transport hands it requests
// and sends what it says is due.

#include "control_protocol.h"
#include "firmware.h"
#include "report.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace quellix::sim {

using Clock = std::chrono::steady_clock;

// A full-speed interrupt endpoint's interval: the least time between two
// input reports.
inline constexpr std::chrono::microseconds kPollingInterval{1000};

class ServedDevice : public FaultSettings {
public:
    explicit ServedDevice(Model model) : model_(model) {}

    Model model() const { return model_; }
    bool plugged() const { return plugged_; }
    // Null until the first plug.
    const Firmware* firmware() const { return firmware_.get(); }
    Firmware& firmwareOrThrow();

    // Starts the firmware for a plug with this product id: a fresh one when
    // the product id changed (a keyboard of another product), else the same
    // memory with no open transfer and no partial LED frame.
    void powerOn(std::uint16_t productId);
    // Unplugging drops the replies not sent yet and a pending unplug fault.
    void setPlugged(bool plugged);

    // What becomes of a request: answered later, or the unplug fault fired
    // (the request is neither carried out nor answered).
    enum class Outcome { Queued, Unplug };
    // Counts, logs and carries out one request; the reply is queued after
    // the latency (`defaultLatency` unless the device has its own), in
    // order and at most one per polling interval.
    Outcome receive(std::span<const std::uint8_t> packet, std::chrono::microseconds defaultLatency);

    struct Reply {
        Report report;
        std::size_t size = kReportSize; // less for an injected short reply
    };
    // The next reply whose time has come (counted as sent), if any.
    std::optional<Reply> takeDue(Clock::time_point now);
    std::optional<Clock::time_point> nextDue() const;

    DeviceStats stats() const;
    // The dump text; throws std::out_of_range when never plugged.
    std::string dump();

private:
    struct PendingReply {
        Clock::time_point due;
        Reply reply;
        bool heldBack = false; // by a latency spike
    };

    Model model_;
    std::unique_ptr<Firmware> firmware_;
    bool plugged_ = false;
    std::deque<PendingReply> pending_;
    DeviceStats stats_;
    std::deque<Report> requestLog_;
};

} // namespace quellix::sim
