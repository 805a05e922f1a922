#pragma once
// Serves each interface of a plugged device as a HID device of the running
// kernel through /dev/uhid (the contract is in uhid_server.h).

#include "device_transport.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quellix::sim {

// `openChannel` opens one device's channel to the kernel (whole struct
// uhid_event records both ways; -1 with errno on failure); empty: opens
// `uhidNode`.
std::unique_ptr<DeviceTransport> makeUhidTransport(std::filesystem::path uhidNode,
                                                   std::function<int()> openChannel);

} // namespace quellix::sim
