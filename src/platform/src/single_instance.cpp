#include "quellix/platform/single_instance.h"

#include "quellix/platform/debug.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quellix::platform {

namespace {

// How often a start retries when the name is taken but nobody answers (the
// owner is between its claim and listen, or is just exiting).
constexpr int kClaimAttempts = 100;
constexpr int kClaimRetryMs = 10;
// How long each side waits for the other's bytes.
constexpr int kPeerTimeoutMs = 3000;
constexpr char kAcknowledge = 1;

std::size_t pathCapacity() {
    return sizeof(sockaddr_un{}.sun_path);
}

sockaddr_un socketAddress(const InstanceAddress& where, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (where.inRuntimeDirectory()) {
        // locate() made sure that the path fits with its terminating NUL.
        std::memcpy(address.sun_path, where.socketPath.c_str(), where.socketPath.size() + 1);
        length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + where.socketPath.size() + 1);
        return address;
    }
    // Abstract namespace: a leading NUL, then the name (not NUL-terminated).
    const std::string& name = where.abstractName;
    std::size_t size = std::min(name.size(), pathCapacity() - 1);
    std::memcpy(address.sun_path + 1, name.data(), size);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

bool peerIsSameUser(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
           credentials.uid == ::getuid();
}

bool waitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    int n;
    do
        n = ::poll(&p, 1, timeoutMs);
    while (n < 0 && errno == EINTR);
    return n == 1;
}

enum class ClaimResult { Bound, Taken, Failed };

ClaimResult tryBind(int fd, const InstanceAddress& where) {
    socklen_t length;
    sockaddr_un address = socketAddress(where, length);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
        return ::listen(fd, 16) == 0 ? ClaimResult::Bound : ClaimResult::Failed;
    return errno == EADDRINUSE ? ClaimResult::Taken : ClaimResult::Failed;
}

bool tryConnect(int fd, const InstanceAddress& where) {
    socklen_t length;
    sockaddr_un address = socketAddress(where, length);
    int result;
    do
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&address), length);
    while (result < 0 && errno == EINTR);
    return result == 0;
}

int newSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// A file name made of the instance name (which the environment may give).
std::string fileSafe(std::string_view name) {
    std::string safe;
    for (char c : name)
        safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'
                    ? c
                    : '_';
    return safe;
}

// Why `dir` is no private runtime directory of this user (empty when it is).
std::string privateDirectoryProblem(const char* dir) {
    struct stat info {};
    if (dir[0] != '/')
        return std::string(dir) + " is not an absolute path";
    if (::stat(dir, &info) != 0)
        return std::string(dir) + ": " + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return std::string(dir) + " is not a directory";
    if (info.st_uid != ::getuid())
        return std::string(dir) + " belongs to another user";
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return std::string(dir) + " is open to other users (mode " + mode + ", not 0700)";
    }
    return {};
}

void reportFailure(const char* what, const std::string& path) {
    debugOutputf("single instance: %s %s: %s", what, path.c_str(), std::strerror(errno));
}

} // namespace

std::string InstanceAddress::describe() const {
    return inRuntimeDirectory() ? socketPath : "@" + abstractName;
}

InstanceAddress SingleInstance::locate(std::string_view name, const char* runtimeDir) {
    InstanceAddress where;
    where.abstractName = "quellix-instance-" + std::string(name) + "-" + std::to_string(::getuid());
    if (runtimeDir == nullptr || *runtimeDir == '\0')
        return where;
    if (std::string problem = privateDirectoryProblem(runtimeDir); !problem.empty()) {
        where.fallbackReason = std::move(problem);
        return where;
    }
    std::string base = std::string(runtimeDir);
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    base += "/quellix-" + fileSafe(name);
    if (base.size() + 6 > pathCapacity()) {
        where.fallbackReason = base + ".sock is too long for a socket address";
        return where;
    }
    where.socketPath = base + ".sock";
    where.lockPath = base + ".lock";
    return where;
}

std::unique_ptr<SingleInstance> SingleInstance::acquire(std::string_view name) {
    return acquire(name, std::getenv("XDG_RUNTIME_DIR"));
}

std::unique_ptr<SingleInstance> SingleInstance::acquire(std::string_view name,
                                                        const char* runtimeDir) {
    const InstanceAddress where = locate(name, runtimeDir);
    if (!where.fallbackReason.empty())
        debugOutputf("single instance: %s; using the abstract socket %s instead",
                     where.fallbackReason.c_str(), where.describe().c_str());
    const auto unavailable = [] {
        return std::unique_ptr<SingleInstance>(new SingleInstance(Role::Unavailable, -1));
    };

    int lockFd = -1;
    if (where.inRuntimeDirectory()) {
        lockFd = ::open(where.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lockFd < 0) {
            debugOutputf("single instance: cannot open %s: %s", where.lockPath.c_str(),
                         std::strerror(errno));
            return unavailable();
        }
    }
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        bool mayBind = true;
        if (lockFd >= 0) {
            // The lock decides who is primary; the socket is only the way
            // to reach it.
            if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
                // Any socket file left there is a dead primary's.
                if (::unlink(where.socketPath.c_str()) != 0 && errno != ENOENT) {
                    reportFailure("cannot remove the old socket", where.socketPath);
                    break;
                }
            } else if (errno == EWOULDBLOCK) {
                mayBind = false;
            } else {
                reportFailure("cannot lock", where.lockPath);
                break;
            }
        }
        if (mayBind) {
            int listener = newSocket();
            if (listener < 0)
                break;
            ClaimResult claim = tryBind(listener, where);
            if (claim == ClaimResult::Bound)
                return std::unique_ptr<SingleInstance>(
                    new SingleInstance(Role::Primary, listener, lockFd, where.socketPath));
            ::close(listener);
            if (claim == ClaimResult::Failed || lockFd >= 0) {
                // With the lock held nobody else may own the socket.
                reportFailure("cannot listen on", where.describe());
                break;
            }
        }
        int connection = newSocket();
        if (connection < 0)
            break;
        if (tryConnect(connection, where)) {
            if (peerIsSameUser(connection)) {
                if (lockFd >= 0)
                    ::close(lockFd);
                return std::unique_ptr<SingleInstance>(
                    new SingleInstance(Role::Secondary, connection));
            }
            // Someone else holds our name: do not hand them anything.
            ::close(connection);
            debugOutputf("single instance: %s is held by another user", where.describe().c_str());
            break;
        }
        ::close(connection);
        ::usleep(kClaimRetryMs * 1000);
    }
    if (lockFd >= 0)
        ::close(lockFd);
    return unavailable();
}

SingleInstance::~SingleInstance() {
    stop_.set();
    if (listener_.joinable())
        listener_.join();
    if (fd_ >= 0)
        ::close(fd_);
    // The socket goes before the lock, so that the next primary never
    // finds a socket it did not make.
    if (!socketPath_.empty() && role_ == Role::Primary)
        ::unlink(socketPath_.c_str());
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

void SingleInstance::listen(MessageHandler handler) {
    if (role_ != Role::Primary || listener_.joinable())
        return;
    handler_ = std::move(handler);
    listener_ = std::thread([this] { serve(); });
}

void SingleInstance::serve() {
    for (;;) {
        pollfd fds[2] = {{stop_.fd(), POLLIN, 0}, {fd_, POLLIN, 0}};
        int n = ::poll(fds, 2, -1);
        if (n < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN)
            return;
        if (!(fds[1].revents & POLLIN))
            continue;
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        serveClient(client);
        ::close(client);
    }
}

void SingleInstance::serveClient(int client) {
    if (!peerIsSameUser(client))
        return;
    std::string message;
    char buffer[kMaxMessageBytes];
    // Until the sender closes its side; a silent or endless sender is cut
    // off so that it cannot hold up the next one.
    while (message.size() < kMaxMessageBytes && waitReadable(client, kPeerTimeoutMs)) {
        ssize_t n = ::recv(client, buffer, kMaxMessageBytes - message.size(), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    if (message.empty())
        return;
    if (handler_) {
        try {
            handler_(std::move(message));
        } catch (const std::exception& error) {
            debugOutputf("single instance: message handler failed: %s", error.what());
        }
    }
    ::send(client, &kAcknowledge, 1, MSG_NOSIGNAL);
}

bool SingleInstance::notifyPrimary(std::string_view message) {
    if (role_ != Role::Secondary || message.empty())
        return false;
    message = message.substr(0, kMaxMessageBytes);
    while (!message.empty()) {
        ssize_t n = ::send(fd_, message.data(), message.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        message.remove_prefix(static_cast<std::size_t>(n));
    }
    ::shutdown(fd_, SHUT_WR);
    char reply = 0;
    if (!waitReadable(fd_, kPeerTimeoutMs))
        return false;
    return ::recv(fd_, &reply, 1, 0) == 1 && reply == kAcknowledge;
}

} // namespace quellix::platform
