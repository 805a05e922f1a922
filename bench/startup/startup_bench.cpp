// Start-up of the desktop program: from process start to the first painted
// main window, and the resident memory one second later, each beside the
// same figures of the smallest Qt Widgets program showing one window
// (bench_startup_reference), started the same way in turns with it.
//
// Needs an X display; run it under a virtual one (bench/startup/run.sh):
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/startup/bench_startup
// The program is started with simulated devices and --exit-after-paint, which prints "painted"
// at its first paint and ends the run a little later.  With QUELLIX_STARTUP_MARKS set it also
// prints its start-up marks (quellix/dui/startup_marks.h): the bench lists the median time of
// each from the process start, the work before the first paint and what was left for after it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Resident memory of a process in kB (VmRSS), or -1.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

double millisecondsOf(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

struct Run {
    double paintMs = -1;
    long rssKb = -1;
    // Each start-up mark, in milliseconds from the process start, in the
    // order printed (the first of a name only).
    std::vector<std::pair<std::string, double>> marks;
};

// Reads what is there within `timeoutMs`; false at the end of the output.
bool readSome(int fd, std::string& seen, int timeoutMs) {
    pollfd pending{fd, POLLIN, 0};
    if (poll(&pending, 1, timeoutMs) <= 0) {
        return false;
    }
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;
    }
    seen.append(buffer, std::size_t(n));
    return true;
}

void parseMarks(const std::string& output, double startMs, Run& run) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string tag, name;
        double at = 0;
        if (fields >> tag >> name >> at && tag == "startup-mark") {
            const bool seen = std::any_of(run.marks.begin(), run.marks.end(),
                                          [&](const auto& mark) { return mark.first == name; });
            if (!seen) {
                run.marks.emplace_back(name, at - startMs);
            }
        }
    }
}

Run startOnce(const char* binary, const std::vector<const char*>& args) {
    int out[2];
    if (pipe(out) != 0) {
        return {};
    }
    const std::string instance = "quellix-bench-" + std::to_string(getpid());
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QUELLIX_INSTANCE_NAME", instance.c_str(), 1);
        // Profiles and settings of the run stay out of the user's documents.
        const std::string documents = "/tmp/" + instance;
        setenv("QUELLIX_DOCUMENTS_DIR", documents.c_str(), 1);
        setenv("QUELLIX_STARTUP_MARKS", "1", 1);
        std::vector<char*> argv{const_cast<char*>(binary)};
        for (const char* arg : args) {
            argv.push_back(const_cast<char*>(arg));
        }
        argv.push_back(nullptr);
        execv(binary, argv.data());
        _exit(127);
    }
    close(out[1]);
    Run run;
    std::string seen;
    while (seen.find("painted") == std::string::npos && readSome(out[0], seen, 10000)) {
    }
    if (seen.find("painted") != std::string::npos) {
        run.paintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run.rssKb = residentKb(pid);
        // The marks of the work left for after the first paint, until the
        // program ends its run.
        while (readSome(out[0], seen, 5000)) {
        }
    }
    kill(pid, SIGKILL);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    parseMarks(seen, millisecondsOf(start), run);
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of each mark over the runs, in the order of the first run.
void printMarks(const std::vector<Run>& runs, double paintMs) {
    if (runs.empty() || runs.front().marks.empty()) {
        return;
    }
    std::fprintf(stderr, "start-up marks, medians of %zu runs (ms from the process start):\n",
                 runs.size());
    std::vector<std::pair<std::string, double>> medians;
    for (const auto& [name, first] : runs.front().marks) {
        std::vector<double> at;
        for (const Run& run : runs) {
            for (const auto& [n, ms] : run.marks) {
                if (n == name) {
                    at.push_back(ms);
                }
            }
        }
        medians.emplace_back(name, median(at));
    }
    std::stable_sort(medians.begin(), medians.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    double previous = 0;
    bool paintListed = false;
    for (const auto& [name, ms] : medians) {
        if (!paintListed && ms > paintMs) {
            std::fprintf(stderr, "  %8.1f  (+%6.1f)  painted (seen by the bench)\n", paintMs,
                         paintMs - previous);
            previous = paintMs;
            paintListed = true;
        }
        std::fprintf(stderr, "  %8.1f  (+%6.1f)  %s\n", ms, ms - previous, name.c_str());
        previous = ms;
    }
    if (!paintListed) {
        std::fprintf(stderr, "  %8.1f  (+%6.1f)  painted (seen by the bench)\n", paintMs,
                     paintMs - previous);
    }
}

// Ours and the reference in turns, so that a busy moment of the machine
// falls on both alike.
void BM_StartToFirstPaint(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs an X display: run under xvfb-run -a");
        return;
    }
    std::vector<Run> ours;
    std::vector<Run> reference;
    for (auto _ : state) {
        const Run run = startOnce(QUELLIX_BINARY, {"--simulate", "--exit-after-paint=1500"});
        const Run bare = startOnce(QUELLIX_REFERENCE_BINARY, {"1500"});
        if (run.paintMs < 0 || bare.paintMs < 0) {
            state.SkipWithError(run.paintMs < 0 ? "the program did not paint its window"
                                                : "the reference window did not paint");
            return;
        }
        state.SetIterationTime(run.paintMs / 1000.0);
        ours.push_back(run);
        reference.push_back(bare);
    }
    const auto field = [](const std::vector<Run>& runs, auto member) {
        std::vector<double> values;
        for (const Run& run : runs) {
            values.push_back(double(run.*member));
        }
        return median(values);
    };
    const double oursMs = field(ours, &Run::paintMs);
    const double referenceMs = field(reference, &Run::paintMs);
    state.counters["median_ms"] = oursMs;
    state.counters["reference_ms"] = referenceMs;
    state.counters["ours_over_reference"] = oursMs / referenceMs;
    state.counters["rss_MB"] = field(ours, &Run::rssKb) / 1024.0;
    state.counters["reference_rss_MB"] = field(reference, &Run::rssKb) / 1024.0;
    printMarks(ours, oursMs);
}

BENCHMARK(BM_StartToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
