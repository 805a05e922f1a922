#include "quellix/dui/startup_marks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace quellix::dui {

void StartupMark(std::string_view name) {
    static const bool enabled = std::getenv("QUELLIX_STARTUP_MARKS") != nullptr;
    if (!enabled) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("startup-mark %.*s %.3f\n", int(name.size()), name.data(),
                double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
    std::fflush(stdout);
}

} // namespace quellix::dui
