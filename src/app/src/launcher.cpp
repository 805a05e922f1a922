// quellix: starts the desktop program (quellix-desktop) with SIGTERM and
// SIGINT held back.
//
// Loading the desktop program's libraries (Qt and its companions) takes
// tens of milliseconds on a busy machine, and a stop that came during that
// time would end the process by the signal's default action before the
// program's own handler exists.  This small program, which loads nothing
// but the C library, blocks both signals first thing and then becomes the
// desktop program (same process, same arguments); a blocked signal stays
// pending across the exec until the desktop program has its handler and
// unblocks it, so every stop from then on takes the normal shutdown and
// exits 0.  It is written against the C library alone so that it starts in
// a fraction of a millisecond.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace {

constexpr const char* kProgramName = "quellix-desktop";

// The folder of this executable with its final '/', in `folder`; false
// when it cannot be found.
bool ownFolder(char (&folder)[PATH_MAX]) {
    const ssize_t length = ::readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length <= 0) {
        return false;
    }
    folder[length] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) {
        return false;
    }
    slash[1] = '\0';
    return true;
}

// Beside this program (the build tree), in libexec under the same prefix
// (any install), or where the build was configured to install it.
bool findDesktopProgram(char (&path)[PATH_MAX]) {
    char folder[PATH_MAX];
    const bool known = ownFolder(folder);
    const char* const formats[] = {"%s%s", "%s../libexec/quellix/%s"};
    for (const char* format : formats) {
        if (known &&
            std::snprintf(path, sizeof path, format, folder, kProgramName) <
                static_cast<int>(sizeof path) &&
            ::access(path, X_OK) == 0) {
            return true;
        }
    }
    return std::snprintf(path, sizeof path, "%s/%s", QUELLIX_LIBEXEC_DIR, kProgramName) <
               static_cast<int>(sizeof path) &&
           ::access(path, X_OK) == 0;
}

} // namespace

int main(int, char** argv) {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    sigprocmask(SIG_BLOCK, &stops, nullptr);

    char program[PATH_MAX];
    const bool found = findDesktopProgram(program);
    if (found) {
        // argv[0] stays as the user started it: it names the windows' class.
        ::execv(program, argv);
    }
    const int error = found ? errno : ENOENT;
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
    std::fprintf(stderr,
                 "quellix: cannot start %s (beside this program or in libexec/quellix/): %s\n",
                 kProgramName, std::strerror(error));
    return 127;
}
