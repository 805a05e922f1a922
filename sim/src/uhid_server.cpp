// The UHID server: the served-device core with the UHID transport.

#include "uhid_server.h"

#include "device_server.h"
#include "uhid_transport.h"

#include <fcntl.h>
#include <unistd.h>

namespace quellix::sim {

bool uhidAvailable(const std::filesystem::path& node) {
    const int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

UhidServer::UhidServer(UhidOptions options)
    : server_(std::make_unique<DeviceServer>(
          ServerOptions{std::move(options.dir), options.replyLatency, "quellix-uhid"},
          makeUhidTransport(std::move(options.uhidNode), std::move(options.openChannel)))) {}

UhidServer::~UhidServer() = default;

const std::filesystem::path& UhidServer::dir() const {
    return server_->dir();
}

// The server's own calls run on its thread.
void UhidServer::plug(Model model, std::uint16_t keyboardProductId) {
    DeviceServer& server = *server_;
    server.run([&server, model, keyboardProductId] { server.plug(model, keyboardProductId); });
}

void UhidServer::unplug(Model model) {
    DeviceServer& server = *server_;
    server.run([&server, model] { server.unplug(model); });
}

} // namespace quellix::sim
