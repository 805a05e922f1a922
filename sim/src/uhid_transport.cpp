#include "uhid_transport.h"

#include "descriptors.h"
#include "served_device.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/uhid.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quellix::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kReleaseNumber = 0x0105;
constexpr std::uint16_t kBusUsb = 0x03; // BUS_USB of <linux/input.h>

[[noreturn]] void throwErrno(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// UHID takes whole events; a short write is an error of the kernel's.
bool writeEvent(int fd, const uhid_event& event) {
    const ssize_t n = ::write(fd, &event, sizeof event);
    return n == static_cast<ssize_t>(sizeof event);
}

// The interfaces have no feature reports: the kernel's requests for them
// are answered with an error.
void refuseReportRequest(int fd, const uhid_event& request) {
    uhid_event reply{};
    if (request.type == UHID_GET_REPORT) {
        reply.type = UHID_GET_REPORT_REPLY;
        reply.u.get_report_reply = {request.u.get_report.id, EIO, 0, {}};
    } else {
        reply.type = UHID_SET_REPORT_REPLY;
        reply.u.set_report_reply = {request.u.set_report.id, EIO};
    }
    (void)writeEvent(fd, reply);
}

class UhidTransport final : public DeviceTransport {
public:
    UhidTransport(fs::path node, std::function<int()> openChannel)
        : node_(std::move(node)), openChannel_(std::move(openChannel)) {}

    void start(Host& host, const fs::path&) override { host_ = &host; }

    void open(Model model, std::uint16_t productId) override {
        Device& d = device(model);
        d.interfaces.clear();
        for (const InterfaceLayout& layout : interfacesOf(model)) {
            d.interfaces.push_back({layout, -1});
        }
        d.firstOutputSeen = false;
        d.createdAt = Clock::now();
        for (UhidInterface& iface : d.interfaces) {
            create(model, productId, iface);
        }
    }

    void close(Model model) override {
        Device& d = device(model);
        for (UhidInterface& iface : d.interfaces) {
            if (iface.fd >= 0) {
                uhid_event event{};
                event.type = UHID_DESTROY;
                (void)writeEvent(iface.fd, event); // closing the descriptor destroys it too
                ::close(iface.fd);
                iface.fd = -1;
            }
        }
        d.interfaces.clear();
    }

    void sendReply(Model model, std::span<const std::uint8_t> report) override {
        Device& d = device(model);
        if (!d.interfaces.empty()) {
            sendInput(d.interfaces.front(), report);
        }
    }

    bool sendNotification(Model model, std::span<const std::uint8_t> report) override {
        Device& d = device(model);
        const auto consumer =
            std::find_if(d.interfaces.begin(), d.interfaces.end(),
                         [](const UhidInterface& i) { return !i.layout.carriesConfiguration; });
        if (consumer == d.interfaces.end()) {
            return false;
        }
        sendInput(*consumer, report);
        return true;
    }

    void addWatches(std::vector<PollWatch>& watches) override {
        for (Model model : device::kAllDeviceKinds) {
            for (const UhidInterface& iface : device(model).interfaces) {
                if (iface.fd >= 0) {
                    watches.push_back(
                        {iface.fd, [this, model, fd = iface.fd](short) { drain(model, fd); }});
                }
            }
        }
    }

    // Latency spikes and short replies are not offered through the kernel.
    bool offers(std::string_view verb) const override { return verb != "spike" && verb != "short"; }

private:
    // One kernel HID device per interface: its own /dev/uhid descriptor.
    struct UhidInterface {
        InterfaceLayout layout;
        int fd = -1;
    };
    struct Device {
        std::vector<UhidInterface> interfaces; // empty while unplugged
        Clock::time_point createdAt;
        bool firstOutputSeen = false;
    };

    Device& device(Model model) { return devices_[device::kindIndex(model)]; }

    void create(Model model, std::uint16_t productId, UhidInterface& iface) {
        iface.fd = openChannel_ ? openChannel_() : ::open(node_.c_str(), O_RDWR | O_CLOEXEC);
        if (iface.fd < 0) {
            throwErrno("open " + node_.native());
        }
        // The loop reads every queued event until none is left.
        ::fcntl(iface.fd, F_SETFL, ::fcntl(iface.fd, F_GETFL) | O_NONBLOCK);
        uhid_event event{};
        event.type = UHID_CREATE2;
        uhid_create2_req& create = event.u.create2;
        const std::string name(modelName(model));
        std::snprintf(reinterpret_cast<char*>(create.name), sizeof create.name,
                      "quellix-sim %s interface %d", name.c_str(), iface.layout.number);
        std::snprintf(reinterpret_cast<char*>(create.phys), sizeof create.phys,
                      "quellix-sim/%s/input%d", name.c_str(), iface.layout.number);
        if (iface.layout.descriptor.size() > sizeof create.rd_data) {
            throw std::length_error("report descriptor too long for UHID");
        }
        std::copy(iface.layout.descriptor.begin(), iface.layout.descriptor.end(), create.rd_data);
        create.rd_size = static_cast<std::uint16_t>(iface.layout.descriptor.size());
        create.bus = kBusUsb;
        create.vendor = device::kindInfo(model).vendorId;
        create.product = productId;
        create.version = kReleaseNumber;
        create.country = 0;
        if (!writeEvent(iface.fd, event)) {
            throwErrno("UHID_CREATE2");
        }
    }

    static void sendInput(UhidInterface& iface, std::span<const std::uint8_t> report) {
        if (iface.fd < 0) {
            return;
        }
        uhid_event event{};
        event.type = UHID_INPUT2;
        event.u.input2.size = static_cast<std::uint16_t>(report.size());
        std::copy(report.begin(), report.end(), event.u.input2.data);
        // Before the kernel has started the device the report is refused,
        // as a device that is still enumerating sends nothing.
        (void)writeEvent(iface.fd, event);
    }

    void firstOutput(Model model, Device& d) {
        if (d.firstOutputSeen) {
            return;
        }
        d.firstOutputSeen = true;
        const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - d.createdAt);
        std::fprintf(stderr, "uhid: %s: first output report %.1f ms after UHID_CREATE2\n",
                     std::string(modelName(model)).c_str(), elapsed.count());
    }

    // One event of an interface's /dev/uhid descriptor.
    void handle(Model model, const UhidInterface& iface, const uhid_event& event) {
        switch (event.type) {
        case UHID_OUTPUT:
            // The consumer-control interface has no output reports: ignored.
            if (event.u.output.rtype == UHID_OUTPUT_REPORT && iface.layout.carriesConfiguration) {
                firstOutput(model, device(model));
                const std::size_t size = std::min<std::size_t>(event.u.output.size, UHID_DATA_MAX);
                host_->requestArrived(model, std::span(event.u.output.data, size));
            }
            break;
        case UHID_GET_REPORT:
        case UHID_SET_REPORT:
            refuseReportRequest(iface.fd, event);
            break;
        default: // START, STOP, OPEN, CLOSE: nothing to do
            break;
        }
    }

    void drain(Model model, int fd) {
        for (;;) {
            // An unplug fault may have destroyed the device meanwhile.
            const Device& d = device(model);
            const auto iface = std::find_if(d.interfaces.begin(), d.interfaces.end(),
                                            [fd](const UhidInterface& i) { return i.fd == fd; });
            if (iface == d.interfaces.end()) {
                return;
            }
            uhid_event event{};
            const ssize_t n = ::read(fd, &event, sizeof event);
            if (n == 0) {
                host_->channelLost(model); // the channel's other end is gone: so is the device
                return;
            }
            if (n < 0) {
                return;
            }
            const UhidInterface current = *iface;
            handle(model, current, event);
        }
    }

    fs::path node_;
    std::function<int()> openChannel_;
    Host* host_ = nullptr;
    std::array<Device, 3> devices_;
};

} // namespace

std::unique_ptr<DeviceTransport> makeUhidTransport(fs::path uhidNode,
                                                   std::function<int()> openChannel) {
    return std::make_unique<UhidTransport>(std::move(uhidNode), std::move(openChannel));
}

} // namespace quellix::sim
