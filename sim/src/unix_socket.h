#pragma once
// SOCK_SEQPACKET Unix sockets: one packet is one report or one control
// message.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace quellix::sim {

// Binds and listens at `path` (non-blocking, close-on-exec).  Throws
// std::system_error; a path too long for a socket address throws
// std::length_error.
int listenSeqpacket(const std::filesystem::path& path);

// Connects to `path` (blocking, close-on-exec); -1 with errno set on failure.
int connectSeqpacket(const std::filesystem::path& path);

// True when a server accepts connections at `path`.
bool socketIsServed(const std::filesystem::path& path);

// Sends one packet and waits up to `timeoutMs` for the one-packet answer.
// Throws std::system_error on failure or timeout.
std::string requestReply(int fd, const std::string& request, int timeoutMs);

// Takes every connection waiting at `listenFd` (non-blocking,
// close-on-exec).
void acceptAll(int listenFd, std::vector<int>& clients);

// Reads one packet without blocking; false when the peer is gone (an empty
// packet on a SEQPACKET socket cannot be told from the end and closes it
// too).  Nothing waiting leaves `packet` empty.  An oversized packet comes
// back one byte longer than the buffer, so that it is refused at its size.
bool receivePacket(int fd, std::vector<std::uint8_t>& packet);

// Sends one packet without blocking.  A client that does not read loses
// it, as hidraw drops input when its queue is full; a vanished client is
// noticed by the next poll.
void sendPacket(int fd, std::span<const std::uint8_t> bytes);

// Closes and forgets `fd` if it is one of `clients`.
void dropClient(std::vector<int>& clients, int fd);

} // namespace quellix::sim
