#pragma once
// Timing marks of the start-up, for measuring where the time before the
// first paint goes.  Silent unless the environment variable
// QUELLIX_STARTUP_MARKS is set; then each mark prints a line
//   startup-mark NAME MILLISECONDS
// on standard output, MILLISECONDS on the system's monotonic clock (the
// clock a parent process reads for the moment it started the program).

#include <string_view>

namespace quellix::dui {

void StartupMark(std::string_view name);

} // namespace quellix::dui
