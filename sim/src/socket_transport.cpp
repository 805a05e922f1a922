#include "socket_transport.h"

#include "descriptors.h"
#include "unix_socket.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace quellix::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::uint16_t kReleaseNumber = 0x0105;

std::string interfaceStem(std::uint16_t vendorId, std::uint16_t productId, int interfaceNumber) {
    char stem[32];
    std::snprintf(stem, sizeof stem, "%04x_%04x_%04x_%02x", vendorId, productId, kReleaseNumber,
                  interfaceNumber);
    return stem;
}

void writeFile(const fs::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    out.close();
    if (!out) {
        throw std::system_error(errno ? errno : EIO, std::generic_category(),
                                "cannot write " + path.native());
    }
}

// "VVVV_PPPP_RRRR_II.sock" or ".rdesc", lowercase hex.
bool isInterfaceFileName(const std::string& name) {
    const std::size_t stem = 17;
    if (name.size() <= stem || (name.substr(stem) != ".sock" && name.substr(stem) != ".rdesc")) {
        return false;
    }
    for (std::size_t i = 0; i < stem; ++i) {
        const char c = name[i];
        const bool separator = i == 4 || i == 9 || i == 14;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        if (separator ? c != '_' : !hex) {
            return false;
        }
    }
    return true;
}

class SocketTransport final : public DeviceTransport {
public:
    void start(Host& host, const fs::path& dir) override {
        host_ = &host;
        dir_ = dir;
        removeStaleInterfaces();
    }

    void open(Model model, std::uint16_t productId) override {
        std::vector<InterfaceServer>& servers = interfaces(model);
        servers.clear();
        for (const InterfaceLayout& iface : interfacesOf(model)) {
            InterfaceServer server{iface, {}, {}, -1, {}};
            const std::string stem =
                interfaceStem(device::kindInfo(model).vendorId, productId, iface.number);
            server.socketPath = dir_ / (stem + ".sock");
            server.descriptorPath = dir_ / (stem + ".rdesc");
            // The descriptor is in place before the socket appears.
            writeFile(server.descriptorPath, iface.descriptor);
            servers.push_back(server);
            std::error_code ignored;
            fs::remove(server.socketPath, ignored);
            servers.back().listenFd = listenSeqpacket(server.socketPath);
        }
    }

    void close(Model model) override {
        std::vector<InterfaceServer>& servers = interfaces(model);
        std::error_code ignored;
        // The socket goes first, so that nobody connects any more, then the
        // connections, then the descriptor.
        for (InterfaceServer& server : servers) {
            fs::remove(server.socketPath, ignored);
            closeFd(server.listenFd);
        }
        for (InterfaceServer& server : servers) {
            for (int& fd : server.clients) {
                ::shutdown(fd, SHUT_RDWR);
                closeFd(fd);
            }
            server.clients.clear();
            fs::remove(server.descriptorPath, ignored);
        }
        servers.clear();
    }

    void sendReply(Model model, std::span<const std::uint8_t> report) override {
        std::vector<InterfaceServer>& servers = interfaces(model);
        if (!servers.empty()) {
            broadcast(servers.front(), report);
        }
    }

    bool sendNotification(Model model, std::span<const std::uint8_t> report) override {
        std::vector<InterfaceServer>& servers = interfaces(model);
        const auto consumer =
            std::find_if(servers.begin(), servers.end(),
                         [](const InterfaceServer& s) { return !s.iface.carriesConfiguration; });
        if (consumer == servers.end()) {
            return false;
        }
        broadcast(*consumer, report);
        return true;
    }

    void addWatches(std::vector<PollWatch>& watches) override {
        for (std::size_t kind = 0; kind < devices_.size(); ++kind) {
            const std::vector<InterfaceServer>& servers = devices_[kind];
            for (std::size_t ii = 0; ii < servers.size(); ++ii) {
                const InterfaceServer& s = servers[ii];
                if (s.listenFd >= 0) {
                    watches.push_back({s.listenFd, [this, kind, ii, fd = s.listenFd](short) {
                                           if (InterfaceServer* server = find(kind, ii);
                                               server != nullptr && server->listenFd == fd) {
                                               acceptAll(fd, server->clients);
                                           }
                                       }});
                }
                for (int fd : s.clients) {
                    watches.push_back({fd, [this, kind, ii, fd](short revents) {
                                           handleClient(kind, ii, fd, revents);
                                       }});
                }
            }
        }
    }

private:
    struct InterfaceServer {
        InterfaceLayout iface;
        fs::path socketPath;
        fs::path descriptorPath;
        int listenFd = -1;
        std::vector<int> clients;
    };

    static void closeFd(int& fd) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

    std::vector<InterfaceServer>& interfaces(Model model) {
        return devices_[device::kindIndex(model)];
    }

    InterfaceServer* find(std::size_t kind, std::size_t iface) {
        return iface < devices_[kind].size() ? &devices_[kind][iface] : nullptr;
    }

    // Interface files that a server which died left behind would announce
    // devices that nobody serves.
    void removeStaleInterfaces() {
        std::error_code ec;
        for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
            if (isInterfaceFileName(it->path().filename().native())) {
                fs::remove(it->path(), ec);
            }
        }
    }

    // An input report reaches every connection made before it was sent, as
    // every hidraw file opened before a report arrives receives it, so
    // connections still waiting to be accepted are taken first.
    static void broadcast(InterfaceServer& server, std::span<const std::uint8_t> report) {
        if (server.listenFd >= 0) {
            acceptAll(server.listenFd, server.clients);
        }
        for (int fd : server.clients) {
            sendPacket(fd, report);
        }
    }

    void handleClient(std::size_t kind, std::size_t iface, int fd, short revents) {
        InterfaceServer* server = find(kind, iface);
        if (server == nullptr || std::find(server->clients.begin(), server->clients.end(), fd) ==
                                     server->clients.end()) {
            return;
        }
        std::vector<std::uint8_t> packet;
        if (!(revents & POLLIN) || !receivePacket(fd, packet)) {
            dropClient(server->clients, fd);
            return;
        }
        // The consumer-control interface has no output reports: ignored.
        if (!packet.empty() && server->iface.carriesConfiguration) {
            host_->requestArrived(device::kAllDeviceKinds[kind], packet);
        }
    }

    Host* host_ = nullptr;
    fs::path dir_;
    // Indexed by the kind; empty while unplugged.
    std::array<std::vector<InterfaceServer>, 3> devices_;
};

} // namespace

std::unique_ptr<DeviceTransport> makeSocketTransport() {
    return std::make_unique<SocketTransport>();
}

} // namespace quellix::sim
