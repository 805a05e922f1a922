#pragma once
// What carries a served device's reports: Unix sockets in the simulator
// directory (socket_transport) or kernel HID devices through /dev/uhid
// (uhid_transport).  The device server owns the firmware, the faults and
// the pacing of replies and runs one poll loop; a transport only opens and
// closes a device's interfaces, moves reports and says which descriptors
// the loop must watch.
//
// Every call comes from the server's thread.

#include "quellix/sim/simulator.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace quellix::sim {

// A descriptor the poll loop waits on and what to do when it is ready
// (with poll's revents).  The loop builds the list anew on every pass, so
// a handler must check that what it names still exists: an earlier
// handler of the same pass may have unplugged the device.
struct PollWatch {
    int fd;
    std::function<void(short revents)> ready;
};

class DeviceTransport {
public:
    // What the server does for the transport.
    class Host {
    public:
        virtual ~Host() = default;
        // A request arrived on the device's configuration interface.
        virtual void requestArrived(Model model, std::span<const std::uint8_t> packet) = 0;
        // The device's channel went away on its own: it is unplugged.
        virtual void channelLost(Model model) = 0;
    };

    virtual ~DeviceTransport() = default;

    // Once, before anything is served: the directory is the server's.
    virtual void start(Host& host, const std::filesystem::path& dir) = 0;
    // Makes the device's interfaces appear with this product id; throws
    // when they cannot (the server then calls close).
    virtual void open(Model model, std::uint16_t productId) = 0;
    // Makes them disappear; also cleans up after a failed open.  A device
    // that is not open is left alone.
    virtual void close(Model model) = 0;
    // An input report on the configuration interface (a reply).
    virtual void sendReply(Model model, std::span<const std::uint8_t> report) = 0;
    // An input report on the consumer-control interface; false when the
    // device has none.
    virtual bool sendNotification(Model model, std::span<const std::uint8_t> report) = 0;
    virtual void addWatches(std::vector<PollWatch>& watches) = 0;
    // Whether it can show the fault a control verb asks for.
    virtual bool offers(std::string_view /*verb*/) const { return true; }
};

} // namespace quellix::sim
