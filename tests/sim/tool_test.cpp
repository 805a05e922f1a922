// The quellix-sim tool as a user runs it: a server process and commands
// that change it.

#include "sim_client.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Spawned {
    pid_t pid = -1;
    int output = -1; // read end of the child's stdout
};

// With `withErrors` the child's stderr goes into the same pipe.
Spawned spawnTool(const std::vector<std::string>& args, bool withErrors = false) {
    std::vector<std::string> all{QUELLIX_SIM_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    if (withErrors) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    }
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    Spawned child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        throw std::runtime_error("spawn");
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    child.output = pipeFds[0];
    return child;
}

std::string readLine(int fd) {
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    return line;
}

int exitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs a tool command to its end; returns the exit code and its output.
std::pair<int, std::string> runTool(const std::vector<std::string>& args, bool withErrors = false) {
    Spawned child = spawnTool(args, withErrors);
    std::string output;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(child.output, buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(child.output);
    return {exitCodeOf(child.pid), output};
}

TEST(QuellixSimTool, ServesChangesAndCleansUpItsDirectory) {
    const fs::path dir =
        fs::temp_directory_path() / ("quellix-sim-tool-" + std::to_string(::getpid()));
    Spawned server =
        spawnTool({"serve", "--devices", "pad", "--dir", dir.native(), "--latency-us", "0"});
    ASSERT_EQ(readLine(server.output), dir.native()); // printed once the devices are served

    EXPECT_TRUE(fs::exists(dir / "0c45_5f02_0105_00.sock"));
    EXPECT_EQ(runTool({"plug", "keyboard", "--pid", "0x7513", "--dir", dir.native()}).first, 0);
    EXPECT_TRUE(fs::exists(dir / "0c45_7513_0105_01.sock"));
    {
        quellix::sim::testing::Client consumer(dir / "0c45_7513_0105_01.sock");
        EXPECT_EQ(runTool({"notify", "keyboard", "0x401", "--dir", dir.native()}).first, 0);
        EXPECT_EQ(consumer.receive(), std::optional<std::vector<std::uint8_t>>({3, 0x01, 0x04}));
    }
    const auto [dumpCode, dump] = runTool({"dump", "pad", "--dir", dir.native()});
    EXPECT_EQ(dumpCode, 0);
    EXPECT_EQ(dump.rfind("pad 0c45:5f02 plugged\n", 0), 0u) << dump;
    EXPECT_EQ(runTool({"unplug", "pad", "--dir", dir.native()}).first, 0);
    EXPECT_FALSE(fs::exists(dir / "0c45_5f02_0105_00.sock"));

    EXPECT_EQ(runTool({"notify", "pad", "0x401", "--dir", dir.native()}).first, 1); // not plugged
    EXPECT_EQ(runTool({"plug", "toaster", "--dir", dir.native()}).first, 2);
    EXPECT_EQ(runTool({"serve", "--dir", dir.native()}).first, 1); // already served

    ::kill(server.pid, SIGTERM);
    EXPECT_EQ(exitCodeOf(server.pid), 0);
    ::close(server.output);
    EXPECT_FALSE(fs::exists(dir)); // it created the directory, so it removes it
}

TEST(QuellixSimTool, CommandsWithoutAServerFail) {
    const auto [code, output] = runTool({"list", "--dir", "/nonexistent/quellix-sim"});
    EXPECT_EQ(code, 1);
    EXPECT_EQ(runTool({"serve", "--devices", "mouse,toaster"}).first, 2);
}

TEST(QuellixSimTool, ServeSaysHowToMakeAnOpenDirectoryPrivate) {
    const fs::path root =
        fs::temp_directory_path() / ("quellix-sim-dirs-" + std::to_string(::getpid()));
    fs::create_directory(root);
    ::chmod(root.c_str(), 0700);

    // A plain mkdir, empty: the user's own, so it is made private and served.
    const fs::path fresh = root / "fresh";
    fs::create_directory(fresh);
    ::chmod(fresh.c_str(), 0755);
    Spawned server = spawnTool(
        {"serve", "--devices", "pad", "--dir", fresh.native(), "--latency-us", "0"}, true);
    std::string line = readLine(server.output);
    EXPECT_NE(line.find("made it private (0700)"), std::string::npos) << line;
    EXPECT_EQ(readLine(server.output), fresh.native());
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
    ::kill(server.pid, SIGTERM);
    EXPECT_EQ(exitCodeOf(server.pid), 0);
    ::close(server.output);

    // Holding files: left as it is, and the message says what to do.
    const fs::path used = root / "used";
    fs::create_directory(used);
    ::chmod(used.c_str(), 0755);
    { std::ofstream(used / "notes.txt") << "x"; }
    const auto [usedCode, usedOutput] = runTool({"serve", "--dir", used.native()}, true);
    EXPECT_EQ(usedCode, 1);
    EXPECT_NE(usedOutput.find("mode 0755"), std::string::npos) << usedOutput;
    EXPECT_NE(usedOutput.find("chmod 700 " + used.native()), std::string::npos) << usedOutput;
    EXPECT_EQ(fs::status(used).permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                  fs::perms::others_read | fs::perms::others_exec);

    const auto [fileCode, fileOutput] =
        runTool({"serve", "--dir", (used / "notes.txt").native()}, true);
    EXPECT_EQ(fileCode, 1);
    EXPECT_NE(fileOutput.find("is not a directory"), std::string::npos) << fileOutput;

    if (::geteuid() == 0) {
        const fs::path foreign = root / "foreign";
        fs::create_directory(foreign);
        ::chmod(foreign.c_str(), 0700);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        const auto [code, output] = runTool({"serve", "--dir", foreign.native()}, true);
        EXPECT_EQ(code, 1);
        EXPECT_NE(output.find("belongs to another user"), std::string::npos) << output;
    }
    fs::remove_all(root);
}

} // namespace
