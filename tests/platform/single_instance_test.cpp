// One instance per user: a second start hands its message to the first.
#include "quellix/platform/single_instance.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "temp_dir.h"

namespace quellix::platform {
namespace {

using test::TempDir;

// A name no other test process uses (ctest runs suites in parallel).
std::string uniqueName(const char* base) {
    static std::atomic<int> counter{0};
    return std::string(base) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Every claim either in a private runtime directory or, without one, as an
// abstract socket.
class SingleInstanceThreads : public ::testing::TestWithParam<bool> {
protected:
    const char* runtimeDir() const { return GetParam() ? dir_.path().c_str() : nullptr; }
    std::unique_ptr<SingleInstance> acquire(const std::string& name) const {
        return SingleInstance::acquire(name, runtimeDir());
    }

private:
    TempDir dir_; // mkdtemp makes it 0700, as a runtime directory is
};

TEST_P(SingleInstanceThreads, SecondInstanceDeliversItsMessageToThePrimary) {
    const std::string name = uniqueName("TOLVARDRVER");
    auto primary = acquire(name);
    ASSERT_EQ(primary->role(), SingleInstance::Role::Primary);
    std::mutex mutex;
    std::vector<std::string> received;
    primary->listen([&](std::string message) {
        std::lock_guard lock(mutex);
        received.push_back(std::move(message));
    });

    for (int start = 0; start < 2; ++start) {
        auto secondary = acquire(name);
        ASSERT_EQ(secondary->role(), SingleInstance::Role::Secondary);
        EXPECT_TRUE(secondary->notifyPrimary("MARWENIK_001"));
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, (std::vector<std::string>{"MARWENIK_001", "MARWENIK_001"}));
}

TEST_P(SingleInstanceThreads, MessageSentBeforeListeningIsKept) {
    const std::string name = uniqueName("TOLVARDRVER");
    auto primary = acquire(name);
    ASSERT_TRUE(primary->isPrimary());
    Event delivered(Event::Reset::Manual);
    std::string received;
    std::thread secondStart([&] {
        auto secondary = acquire(name);
        secondary->notifyPrimary("MARWENIK_001");
    });
    primary->listen([&](std::string message) {
        received = std::move(message);
        delivered.set();
    });
    ASSERT_TRUE(delivered.wait(kInfinite));
    secondStart.join();
    EXPECT_EQ(received, "MARWENIK_001");
}

TEST_P(SingleInstanceThreads, NameIsFreeAgainWhenThePrimaryEnds) {
    const std::string name = uniqueName("TOLVARDRVER");
    auto first = acquire(name);
    ASSERT_TRUE(first->isPrimary());
    EXPECT_TRUE(acquire(uniqueName("OTHER"))->isPrimary());
    first.reset();
    EXPECT_TRUE(acquire(name)->isPrimary());
}

TEST_P(SingleInstanceThreads, OfManySimultaneousStartsExactlyOneIsPrimary) {
    const std::string name = uniqueName("TOLVARDRVER");
    constexpr int kStarts = 6;
    std::vector<std::unique_ptr<SingleInstance>> instances(kStarts);
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back([&, i] { instances[i] = acquire(name); });
    for (auto& t : starts)
        t.join();
    int primaries = 0, secondaries = 0;
    for (auto& instance : instances) {
        primaries += instance->role() == SingleInstance::Role::Primary;
        secondaries += instance->role() == SingleInstance::Role::Secondary;
    }
    EXPECT_EQ(primaries, 1);
    EXPECT_EQ(secondaries, kStarts - 1);
}

INSTANTIATE_TEST_SUITE_P(Claims, SingleInstanceThreads, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "InRuntimeDirectory" : "AbstractSocket";
                         });

TEST(SingleInstanceAddress, RuntimeDirectoryIsUsedOnlyWhenPrivate) {
    TempDir dir;
    const std::string uid = std::to_string(::getuid());
    const std::string abstractName = "quellix-instance-TOLVARDRVER-" + uid;

    const InstanceAddress none = SingleInstance::locate("TOLVARDRVER", nullptr);
    EXPECT_FALSE(none.inRuntimeDirectory());
    EXPECT_EQ(none.abstractName, abstractName);
    EXPECT_EQ(none.fallbackReason, "");
    EXPECT_EQ(SingleInstance::locate("TOLVARDRVER", "").describe(), "@" + abstractName);

    const InstanceAddress own = SingleInstance::locate("TOLVARDRVER", dir.path().c_str());
    EXPECT_EQ(own.socketPath, (dir / "quellix-TOLVARDRVER.sock").string());
    EXPECT_EQ(own.lockPath, (dir / "quellix-TOLVARDRVER.lock").string());
    EXPECT_EQ(own.fallbackReason, "");
    // A name from the environment stays a file name inside the directory.
    EXPECT_EQ(SingleInstance::locate("../x/y", dir.path().c_str()).socketPath,
              (dir / "quellix-.._x_y.sock").string());

    struct Case {
        const char* what;
        std::string dir;
        std::string reasonPart;
    };
    std::filesystem::create_directory(dir / "open");
    ::chmod((dir / "open").c_str(), 0755);
    test::writeBytes(dir / "file", "x");
    const Case cases[] = {
        {"a plain mkdir", (dir / "open").string(), "mode 0755, not 0700"},
        {"missing", (dir / "missing").string(), "No such file or directory"},
        {"a file", (dir / "file").string(), "is not a directory"},
        {"relative", "run/user", "is not an absolute path"},
        {"too long", dir.path().string() + "/" + std::string(120, 'd'), "too long"},
    };
    std::filesystem::create_directory(cases[4].dir);
    ::chmod(cases[4].dir.c_str(), 0700);
    for (const Case& c : cases) {
        const InstanceAddress where = SingleInstance::locate("TOLVARDRVER", c.dir.c_str());
        EXPECT_FALSE(where.inRuntimeDirectory()) << c.what;
        EXPECT_EQ(where.abstractName, abstractName) << c.what;
        EXPECT_NE(where.fallbackReason.find(c.reasonPart), std::string::npos)
            << c.what << ": " << where.fallbackReason;
        EXPECT_FALSE(where.fallbackReason.empty()) << c.what;
    }
    if (::getuid() == 0) {
        // Root may hand a directory to someone else: it is not private then.
        std::filesystem::create_directory(dir / "foreign");
        ::chmod((dir / "foreign").c_str(), 0700);
        ASSERT_EQ(::chown((dir / "foreign").c_str(), 65534, 65534), 0);
        EXPECT_NE(SingleInstance::locate("TOLVARDRVER", (dir / "foreign").c_str())
                      .fallbackReason.find("belongs to another user"),
                  std::string::npos);
    }
}

// A process that takes the abstract name first and never answers, as a
// squatter would (another user's, when the tests run as root).
class Squatter {
public:
    explicit Squatter(const std::string& abstractName) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            if (::getuid() == 0 &&
                (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
                ::_exit(2);
            int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            abstractName.copy(address.sun_path + 1, sizeof address.sun_path - 1);
            const auto length =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstractName.size());
            const char ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                            ::listen(fd, 16) == 0;
            [[maybe_unused]] auto written = ::write(ready[1], &ok, 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char ok = 0;
        bound_ = ::read(ready[0], &ok, 1) == 1 && ok;
        ::close(ready[0]);
    }
    ~Squatter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool bound() const { return bound_; }

private:
    pid_t pid_ = -1;
    bool bound_ = false;
};

TEST(SingleInstanceClaim, SquatterOnTheAbstractNameCannotTakeTheRuntimeDirectoryClaim) {
    TempDir dir;
    const std::string name = uniqueName("TOLVARDRVER");
    Squatter squatter(SingleInstance::locate(name, nullptr).abstractName);
    ASSERT_TRUE(squatter.bound());

    auto primary = SingleInstance::acquire(name, dir.path().c_str());
    ASSERT_EQ(primary->role(), SingleInstance::Role::Primary);
    Event delivered(Event::Reset::Manual);
    primary->listen([&](std::string) { delivered.set(); });
    auto second = SingleInstance::acquire(name, dir.path().c_str());
    ASSERT_EQ(second->role(), SingleInstance::Role::Secondary);
    EXPECT_TRUE(second->notifyPrimary("MARWENIK_001"));
    EXPECT_TRUE(delivered.isSignalled());
}

TEST(SingleInstanceClaim, SocketLeftByAKilledPrimaryIsReplaced) {
    TempDir dir;
    const std::string name = uniqueName("TOLVARDRVER");
    const InstanceAddress where = SingleInstance::locate(name, dir.path().c_str());
    {
        // A primary killed with SIGKILL leaves its socket file; its lock
        // went with the process.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        where.socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        test::writeBytes(where.lockPath, "");
    }
    auto primary = SingleInstance::acquire(name, dir.path().c_str());
    ASSERT_EQ(primary->role(), SingleInstance::Role::Primary);
    Event delivered(Event::Reset::Manual);
    primary->listen([&](std::string) { delivered.set(); });
    EXPECT_TRUE(SingleInstance::acquire(name, dir.path().c_str())->notifyPrimary("MARWENIK_001"));
    EXPECT_TRUE(delivered.isSignalled());

    // The primary's end takes its socket with it.
    primary.reset();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(where.socketPath)));
}

TEST(SingleInstanceClaim, SquattedAbstractNameWithoutARuntimeDirectoryStartsOnItsOwn) {
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to squat as another user";
    const std::string name = uniqueName("TOLVARDRVER");
    Squatter squatter(SingleInstance::locate(name, nullptr).abstractName);
    ASSERT_TRUE(squatter.bound());
    // Never handed to the other user's socket; the program runs by itself.
    EXPECT_EQ(SingleInstance::acquire(name, nullptr)->role(), SingleInstance::Role::Unavailable);
}

} // namespace
} // namespace quellix::platform
