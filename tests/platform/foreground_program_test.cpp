#include "quellix/platform/foreground_program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

namespace quellix::platform {
namespace {

TEST(FixedForegroundProgram, AnswersWhatWasSetAndUnknownBeforeThat) {
    FixedForegroundProgram program;
    EXPECT_FALSE(program.programInFront().known());
    EXPECT_FALSE(program.programInFront().reason.empty());
    program.setExecutable("/usr/bin/game");
    EXPECT_EQ(program.programInFront().executable, "/usr/bin/game");
    program.setExecutable({});
    EXPECT_FALSE(program.programInFront().known());
}

TEST(DesktopForegroundProgram, WithoutAnXServerIsUnknownWithAReason) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::unsetenv("DISPLAY");
    const ProgramInFront front = openForegroundProgram()->programInFront();
    if (display) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_FALSE(front.known());
    EXPECT_NE(front.reason.find("DISPLAY"), std::string::npos);
}

// On an X display the answer is either a real executable or a reason.
TEST(DesktopForegroundProgram, OnAnXDisplayNamesAnExistingExecutableOrSaysWhy) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no X display";
    }
    const ProgramInFront front = openForegroundProgram()->programInFront();
    if (front.known()) {
        EXPECT_TRUE(front.executable.is_absolute());
    } else {
        EXPECT_FALSE(front.reason.empty());
    }
}

// An X server of the test's own (Xvfb), with no window manager: the test
// names the active window itself.
class OwnXServer {
public:
    OwnXServer() {
        for (int n = 2000 + ::getpid() % 500, tries = 0; tries < 500; ++tries) {
            const int number = 2000 + (n + tries) % 500;
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            display_ = ":" + std::to_string(number);
            break;
        }
        std::string xvfb = "Xvfb";
        char* argv[] = {xvfb.data(), display_.data(), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"), nullptr};
        // Its output would keep the test's own open after a crash.
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        const bool spawned =
            !display_.empty() && ::posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        if (!spawned) {
            pid_ = -1;
            return;
        }
        for (int i = 0; i < 100 && connection_ == nullptr; ++i) {
            xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
            if (xcb_connection_has_error(c) == 0) {
                connection_ = c;
            } else {
                xcb_disconnect(c);
                ::usleep(50'000);
            }
        }
    }
    ~OwnXServer() {
        if (connection_ != nullptr) {
            xcb_disconnect(connection_);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool running() const { return connection_ != nullptr; }
    const std::string& display() const { return display_; }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom =
            reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    // A window of this process, made the active one.
    xcb_window_t activeWindow() {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const xcb_window_t window = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, screen->root,
                            atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
        sync();
        return window;
    }
    void setPid(xcb_window_t window, std::uint32_t pid) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
        sync();
    }

private:
    // A round trip: the server has done everything asked before.
    void sync() {
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

    std::string display_;
    pid_t pid_ = -1;
    xcb_connection_t* connection_ = nullptr;
};

TEST(DesktopForegroundProgram, WindowWithoutItsPidIsTracedThroughTheXServer) {
    OwnXServer server;
    if (!server.running()) {
        GTEST_SKIP() << "no Xvfb";
    }
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    ::setenv("DISPLAY", server.display().c_str(), 1);
    auto foreground = openForegroundProgram();
    if (display) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    const auto self = std::filesystem::read_symlink("/proc/self/exe");

    // As xmessage's: no _NET_WM_PID at all.
    const xcb_window_t plain = server.activeWindow();
    ProgramInFront front = foreground->programInFront();
    EXPECT_EQ(front.executable, self) << front.reason;

    // A window that gives its process is taken at its word (here: another
    // program's, a shell).
    pid_t shell = -1;
    char* argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("read x"),
                    nullptr};
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    // Only the test holds the write end: closing it ends the shell's read.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    ASSERT_EQ(::posix_spawn(&shell, "/bin/sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    server.setPid(plain, static_cast<std::uint32_t>(shell));
    front = foreground->programInFront();
    EXPECT_EQ(front.executable, std::filesystem::canonical("/bin/sh")) << front.reason;
    ::close(in[1]);
    ::waitpid(shell, nullptr, 0);
}

} // namespace
} // namespace quellix::platform
