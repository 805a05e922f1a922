#pragma once
// Serves each interface of a plugged device as a SOCK_SEQPACKET listening
// socket in the simulator directory (the contract is in simulator.h): the
// .rdesc file before the socket, input reports to every connection.

#include "device_transport.h"

#include <memory>

namespace quellix::sim {

std::unique_ptr<DeviceTransport> makeSocketTransport();

} // namespace quellix::sim
