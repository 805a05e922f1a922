// Save to device with a full mouse macro memory (a 4096-byte image), the
// four 30-step patterns and key page 0, against the simulator at its
// default reply latency.  Counters: frames per upload, ms (wall time),
// device_ms (frames x the simulator's latency plus the pause before each
// command 2), ratio (ms / device_ms; the goal is within 1.1), cpu_ms (the
// host's processor time per upload, all threads of this process, including
// the simulator's), floor_ms_per_frame (one bare exchange measured here)
// and ratio_to_floor (ms / what the frames take at that floor).  BuildImages measures the planning
// alone: reading the library's files and building both images.

#include "quellix/device/session_connect.h"
#include "quellix/input/upload.h"
#include "quellix/sim/simulator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

using namespace quellix;
namespace fs = std::filesystem;

// A mouse library whose image fills the 4096 bytes: 16 + 6 x 2 + 4 x 1017.
struct FullLibrary {
    fs::path dir = fs::temp_directory_path() / ("quellix-bench-" + std::to_string(::getpid()));
    FullLibrary() {
        fs::create_directories(dir);
        write("msMacro.ini", "[MACROCOUNT]\ncount=2\n[MACRONAME]\n0=a\n1=b\n"
                             "[CURSORCOUNT]\ncount=4\n[CURSORNAME]\n0=p1\n1=p2\n2=p3\n3=p4\n");
        write("a.mac", actions(509));
        write("b.mac", actions(508));
        for (int p = 1; p <= 4; ++p) {
            write("p" + std::to_string(p) + ".cur", actions(180));
        }
    }
    ~FullLibrary() { fs::remove_all(dir); }
    static std::string actions(int n) {
        std::string text = "[MACROACTIONCOUNT]\ncount=" + std::to_string(n) + "\n[MACROACTION]\n";
        for (int i = 0; i < n; ++i) {
            text += std::to_string(i) + "=5,0,138,4,1,keyboard_key_A\n";
        }
        return text;
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

double cpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void FullMouseUpload(benchmark::State& state) {
    FullLibrary files;
    sim::Simulator simulator; // the default reply latency
    const auto latency = sim::Options{}.replyLatency;
    simulator.plug(sim::Model::Mouse);
    device::DeviceSession session;
    session.hid.source = hid::DeviceSource::simulator(simulator.dir());
    session.setIdentity(device::identityOf(device::DeviceKind::Mouse));
    if (const Result r = device::connectSession(session, device::DeviceKind::Mouse); !r) {
        state.SkipWithError(r.describe().c_str());
        return;
    }
    device::DeviceInfoBlock info{};
    {
        std::lock_guard hold(session.lock);
        FirstFailure f;
        f.note(session.beginTransfer());
        f.note(session.readDeviceInfo(info));
        f.note(session.endTransfer());
    }
    input::MacroLibrary library(device::DeviceKind::Mouse, files.dir);
    if (!library.load()) {
        state.SkipWithError("library");
        return;
    }
    input::KeyPages pages{};
    const auto plan = input::planUpload(library, info, input::KeySource{&pages, 0, 0});
    if (!plan.ok() || plan->macroImage.size() != 4096) {
        state.SkipWithError(plan.ok() ? "image is not 4096 bytes"
                                      : plan.result().describe().c_str());
        return;
    }
    // The protocol floor: what one bare exchange takes here (the reply
    // latency plus the round trip through the socket).
    const auto floorStart = std::chrono::steady_clock::now();
    constexpr int kFloorExchanges = 50;
    for (int i = 0; i < kFloorExchanges; ++i) {
        if (!session.readDeviceInfo(info)) {
            state.SkipWithError("an exchange failed");
            return;
        }
    }
    const double floorMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - floorStart)
            .count() /
        kFloorExchanges;
    const auto framesBefore = simulator.stats(sim::Model::Mouse).framesReceived;
    double seconds = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double cpuStart = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!input::runUpload(session, *plan)) {
            state.SkipWithError("the upload failed");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - cpuStart;
    }
    const double uploads = static_cast<double>(state.iterations());
    const double frames =
        static_cast<double>(simulator.stats(sim::Model::Mouse).framesReceived - framesBefore) /
        uploads;
    const double latencyMs = std::chrono::duration<double, std::milli>(latency).count();
    const double deviceMs = frames * latencyMs + 3 * device::kEndTransferPauseMs;
    const double ms = seconds * 1000 / uploads;
    state.counters["frames"] = frames;
    state.counters["ms"] = ms;
    state.counters["device_ms"] = deviceMs;
    state.counters["ratio"] = ms / deviceMs;
    state.counters["cpu_ms"] = cpu * 1000 / uploads;
    state.counters["floor_ms_per_frame"] = floorMs;
    state.counters["ratio_to_floor"] = ms / (frames * floorMs + 3 * device::kEndTransferPauseMs);
    device::disconnectSession(session);
}
BENCHMARK(FullMouseUpload)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BuildImages(benchmark::State& state) {
    FullLibrary files;
    input::MacroLibrary library(device::DeviceKind::Mouse, files.dir);
    if (!library.load()) {
        state.SkipWithError("library");
        return;
    }
    for (auto _ : state) {
        auto macros = input::macroImage(library, 4096);
        auto patterns = input::patternImage(library, 3072);
        benchmark::DoNotOptimize(macros);
        benchmark::DoNotOptimize(patterns);
    }
}
BENCHMARK(BuildImages)->Unit(benchmark::kMillisecond);

} // namespace
