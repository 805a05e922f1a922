// Runs the program twice: the second process must end at once with 0 and
// the first must receive the show-window message.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

pid_t launch(const std::string& stderrPath) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* err = std::freopen(stderrPath.c_str(), "w", stderr);
        (void)err;
        execl(QUELLIX_BINARY, QUELLIX_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status of a child, or -1 when it has not ended within ten
// seconds (it is killed then, so that a fault fails the test instead of
// hanging it).
int waitExit(pid_t pid) {
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool waitFor(const std::string& path, const std::string& text) {
    for (int i = 0; i < 1000; ++i) {
        if (readFile(path).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// With a private runtime directory the claim lives there; without one it
// is an abstract socket.
class SecondInstance : public ::testing::TestWithParam<bool> {};

TEST_P(SecondInstance, ExitsAtOnceAndTheFirstGetsTheMessage) {
    // Fresh logs, so that no earlier run's lines are taken for this one's.
    const std::string dir =
        testing::TempDir() + "/quellix-second-instance-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string runtime = dir + "/runtime";
    if (GetParam()) {
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    const std::string name = "quellix-qt-test-" + std::to_string(getpid());
    setenv("QUELLIX_INSTANCE_NAME", name.c_str(), 1);
    setenv("QUELLIX_DEBUG", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No device: the HID layer looks at an empty simulator directory.
    setenv("QUELLIX_SIM_DIR", dir.c_str(), 1);
    // The program's settings stay in the test's folder.
    setenv("QUELLIX_DOCUMENTS_DIR", (dir + "/documents").c_str(), 1);
    setenv("QUELLIX_MACHINE_STORE", (dir + "/documents/machine.ini").c_str(), 1);

    const std::string firstLog = dir + "/first.log";
    const pid_t first = launch(firstLog);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(waitFor(firstLog, "InitWindow")) << readFile(firstLog);
    // A message sent before the first one listens waits in its queue.
    const pid_t second = launch(dir + "/second.log");
    EXPECT_EQ(waitExit(second), 0) << readFile(dir + "/second.log");
    EXPECT_EQ(readFile(dir + "/second.log").find("InitWindow"), std::string::npos);

    // The registered message's trace, with the message's id.
    EXPECT_TRUE(waitFor(firstLog, "软件标示 49152")) << readFile(firstLog);

    // SIGTERM ends the run through the normal shutdown.
    kill(first, SIGTERM);
    EXPECT_EQ(waitExit(first), 0) << readFile(firstLog);
    EXPECT_NE(readFile(firstLog).find("所有对象处于激发状态"), std::string::npos)
        << readFile(firstLog);
    if (GetParam()) {
        // The claim was in the runtime directory, and went with the program.
        EXPECT_TRUE(std::filesystem::exists(runtime + "/quellix-" + name + ".lock"));
        EXPECT_FALSE(std::filesystem::exists(runtime + "/quellix-" + name + ".sock"));
    }
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Claims, SecondInstance, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "InRuntimeDirectory" : "AbstractSocket";
                         });

// Whether SIGTERM is in one of the process's signal masks ("SigCgt:" has
// a handler, "SigBlk:" blocked).
bool termIn(pid_t pid, const char* mask) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(mask, 0) == 0) {
            const unsigned long long bits =
                std::stoull(line.substr(std::strlen(mask)), nullptr, 16);
            return (bits >> (SIGTERM - 1)) & 1u;
        }
    }
    return false;
}

bool catchesTerm(pid_t pid) {
    return termIn(pid, "SigCgt:");
}

// A stop that comes as soon as the program handles it (long before its
// window or event loop exists) ends the run with success, like a stop later.
TEST(ProcessLife, AStopAsSoonAsItIsHandledEndsWithSuccess) {
    const std::string dir = testing::TempDir() + "/quellix-early-stop-" + std::to_string(getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("QUELLIX_INSTANCE_NAME", ("quellix-early-stop-" + std::to_string(getpid())).c_str(), 1);
    setenv("QUELLIX_DEBUG", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QUELLIX_SIM_DIR", dir.c_str(), 1);
    setenv("QUELLIX_DOCUMENTS_DIR", (dir + "/documents").c_str(), 1);
    setenv("QUELLIX_MACHINE_STORE", (dir + "/documents/machine.ini").c_str(), 1);
    const pid_t pid = launch(dir + "/run.log");
    ASSERT_GT(pid, 0);
    bool handled = false;
    for (int i = 0; i < 5000 && !handled; ++i) {
        handled = catchesTerm(pid);
        if (!handled) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    ASSERT_TRUE(handled);
    // Handled before anything slow: the window does not exist yet.
    EXPECT_EQ(readFile(dir + "/run.log").find("InitWindow"), std::string::npos);
    kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0) << readFile(dir + "/run.log");

    // A stop as soon as `quellix` holds the signals back (its first step,
    // before the desktop program's libraries are loaded) waits until the
    // program takes it, and ends it with success.
    for (int start = 0; start < 3; ++start) {
        const pid_t early = launch(dir + "/early.log");
        ASSERT_GT(early, 0);
        bool blocked = false;
        for (int i = 0; i < 50000 && !blocked; ++i) {
            blocked = termIn(early, "SigBlk:") || catchesTerm(early);
        }
        ASSERT_TRUE(blocked);
        kill(early, SIGTERM);
        EXPECT_EQ(waitExit(early), 0) << readFile(dir + "/early.log");
    }
    std::filesystem::remove_all(dir);
}

} // namespace
