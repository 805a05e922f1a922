#pragma once
// Diagnostic output: the lines a developer reads while the program runs.
//
// Every line goes into a bounded in-memory ring (the newest lines win) that
// tests read back, and to stderr by the level the environment variable
// QUELLIX_DEBUG gives at the first call: "1" writes the ordinary lines,
// "2" also the detail lines (the pointer entering and leaving controls,
// focus moves, window activation), which come by the dozen a second while
// the user works and would bury the rest.  Diagnostics are never shown to
// the user.  All functions are thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::platform {

// Lines kept in the ring; older lines are dropped first.
inline constexpr std::size_t kDebugRingLines = 1024;
// A longer line is cut to this many bytes (at a UTF-8 character boundary).
inline constexpr std::size_t kDebugLineMaxBytes = 4096;

// The levels: ordinary lines, detail lines.
inline constexpr int kDebugOrdinaryLevel = 1;
inline constexpr int kDebugDetailLevel = 2;

void debugOutput(std::string_view line);
// printf-style convenience for lines that carry numbers.
void debugOutputf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A detail line: into the ring like any other, to stderr only from level 2.
void debugDetail(std::string_view line);

// The stderr level QUELLIX_DEBUG asks for: 0 (none), 1, 2.
int debugLevelFromEnvironment(const char* value);

// Number of lines written since the process started (never decreases, also
// counts dropped lines).  Take it before an action and read the lines the
// action wrote with debugLinesSince(), so unrelated output does not matter.
std::uint64_t debugSequence();
// `upToLevel` leaves out the lines of higher levels (what QUELLIX_DEBUG at
// that level would print).
std::vector<std::string> debugLinesSince(std::uint64_t sequence, int upToLevel = kDebugDetailLevel);
// All lines still held, oldest first.
std::vector<std::string> debugLines();
void clearDebugLines();

} // namespace quellix::platform
