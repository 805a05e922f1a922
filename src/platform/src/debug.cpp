#include "quellix/platform/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unistd.h>

namespace quellix::platform {

namespace {

struct DebugRing {
    std::mutex mutex;
    struct Line {
        std::string text;
        int level;
    };
    std::deque<Line> lines;
    std::uint64_t written = 0; // lines ever written, including dropped ones
    int stderrLevel = debugLevelFromEnvironment(std::getenv("QUELLIX_DEBUG"));
};

DebugRing& ring() {
    static DebugRing instance;
    return instance;
}

// Cuts at most kDebugLineMaxBytes without splitting a UTF-8 sequence.
std::string_view boundedLine(std::string_view line) {
    if (line.size() <= kDebugLineMaxBytes)
        return line;
    std::size_t end = kDebugLineMaxBytes;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    return line.substr(0, end);
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return; // diagnostics never fail the caller
        done += static_cast<std::size_t>(n);
    }
}

void writeLine(std::string_view line, int level) {
    auto& r = ring();
    std::string text(boundedLine(line));
    std::lock_guard lock(r.mutex);
    if (r.stderrLevel >= level)
        writeAll(STDERR_FILENO, text + '\n');
    if (r.lines.size() == kDebugRingLines)
        r.lines.pop_front();
    r.lines.push_back({std::move(text), level});
    ++r.written;
}

} // namespace

int debugLevelFromEnvironment(const char* value) {
    if (value == nullptr || *value == '\0')
        return 0;
    char* end = nullptr;
    const long level = std::strtol(value, &end, 10);
    if (*end != '\0' || level < 0)
        return 0;
    return level > kDebugDetailLevel ? kDebugDetailLevel : static_cast<int>(level);
}

void debugOutput(std::string_view line) {
    writeLine(line, kDebugOrdinaryLevel);
}

void debugDetail(std::string_view line) {
    writeLine(line, kDebugDetailLevel);
}

void debugOutputf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    debugOutput(text);
}

std::uint64_t debugSequence() {
    auto& r = ring();
    std::lock_guard lock(r.mutex);
    return r.written;
}

std::vector<std::string> debugLinesSince(std::uint64_t sequence, int upToLevel) {
    auto& r = ring();
    std::lock_guard lock(r.mutex);
    const std::uint64_t oldestHeld = r.written - r.lines.size();
    const std::uint64_t first = std::max(sequence, oldestHeld);
    std::vector<std::string> result;
    for (std::uint64_t i = first; i < r.written; ++i) {
        const auto& line = r.lines[static_cast<std::size_t>(i - oldestHeld)];
        if (line.level <= upToLevel)
            result.push_back(line.text);
    }
    return result;
}

std::vector<std::string> debugLines() {
    return debugLinesSince(0);
}

void clearDebugLines() {
    auto& r = ring();
    std::lock_guard lock(r.mutex);
    r.lines.clear();
}

} // namespace quellix::platform
