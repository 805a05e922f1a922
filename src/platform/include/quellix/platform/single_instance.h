#pragma once
// One running instance per user: the first process to claim a name becomes
// the primary and listens; a later one is secondary, delivers a message to
// the primary (which brings its window forward) and exits.
//
// Where the user has a private runtime directory ($XDG_RUNTIME_DIR, owned
// by the user, mode 0700) the claim lives there: a lock file the primary
// holds locked for its whole life (flock: exactly one of several processes
// starting together gets it, and a crashed primary's lock goes with it) and
// a Unix socket beside it that the primary listens on.  No other user can
// reach into that directory, so nobody can take the name away.
//
// Without such a directory the claim is an abstract Unix socket named after
// the instance name and the user id.  Abstract names are visible to every
// user of the machine: another user who binds ours first makes this start
// run on its own (its socket is never taken for the primary).  Peer
// credentials are checked both ways in either case: messages from other
// users are ignored.

#include "quellix/platform/event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace quellix::platform {

// Where the claim of an instance name lives.
struct InstanceAddress {
    // In a private runtime directory: the socket's and the lock file's
    // paths.  Otherwise `abstractName` is the abstract socket's name and the
    // paths are empty.
    std::string socketPath;
    std::string lockPath;
    std::string abstractName;
    // Why the runtime directory was not used (empty when it was, or when
    // none was given).
    std::string fallbackReason;

    bool inRuntimeDirectory() const { return !socketPath.empty(); }
    // For diagnostics: the path, or "@name" for an abstract socket.
    std::string describe() const;
};

class SingleInstance {
public:
    enum class Role {
        Primary,    // this process owns the name
        Secondary,  // another process of this user owns it
        Unavailable // neither could be established: start normally
    };
    using MessageHandler = std::function<void(std::string message)>;

    // Longest message delivered; longer ones are cut.
    static constexpr std::size_t kMaxMessageBytes = 256;

    // Claims `name` in $XDG_RUNTIME_DIR when that is a private directory,
    // else as an abstract socket.
    static std::unique_ptr<SingleInstance> acquire(std::string_view name);
    // The same with the runtime directory given (nullptr or "": none).
    static std::unique_ptr<SingleInstance> acquire(std::string_view name, const char* runtimeDir);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const { return role_; }
    bool isPrimary() const { return role_ == Role::Primary; }

    // Primary: starts the listener thread; `handler` runs on that thread for
    // each delivered message (in arrival order) and must not touch the UI -
    // it posts to the UI thread's dispatcher.  Messages delivered before this
    // call wait in the socket's queue.  Call at most once.
    void listen(MessageHandler handler);

    // Secondary: sends `message` to the primary.  True once the primary's
    // handler has run for it (bounded by a few seconds of waiting).
    bool notifyPrimary(std::string_view message);

    // Where `name` is claimed with the given runtime directory.
    static InstanceAddress locate(std::string_view name, const char* runtimeDir);

private:
    SingleInstance(Role role, int fd, int lockFd = -1, std::string socketPath = {})
        : role_(role), fd_(fd), lockFd_(lockFd), socketPath_(std::move(socketPath)) {}
    void serve();
    void serveClient(int client);

    Role role_;
    int fd_;                 // listening socket (primary) or connection (secondary)
    int lockFd_;             // the locked lock file (primary in a runtime directory)
    std::string socketPath_; // removed when the primary ends
    MessageHandler handler_;
    Event stop_{Event::Reset::Manual};
    std::thread listener_;
};

} // namespace quellix::platform
