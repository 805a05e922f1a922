// Hundreds of plugs, unplugs and announcements with short random gaps
// while the main window's workers run: nothing races (the suite runs under
// ThreadSanitizer in CI), nothing hangs, and every descriptor a device
// took is given back.

#include "live_window.h"

#include <dirent.h>
#include <random>

namespace quellix::app::test {
namespace {

using device::DeviceKind;
using sim::Model;

int openDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

TEST(DeviceSoak, PlugUnplugAndAnnounceCyclesLeaveNothingBehind) {
    LiveWindow live;
    live.Open();
    auto& sim = live.simulator();
    const auto settle = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        live.backend().Pump();
    };
    // Workers still starting up (a watcher loading the X library, say)
    // hold descriptors for a moment: count once the number stays put.
    int before = -1;
    for (int tries = 0; tries < 10; ++tries) {
        settle();
        const int now = openDescriptors();
        if (now == before) {
            break;
        }
        before = now;
    }

    constexpr Model kModels[] = {Model::Mouse, Model::MousePad, Model::Keyboard};
    std::mt19937 random(20261210);
    int cycles = 0;
    for (; cycles < 300; ++cycles) {
        const Model model = kModels[random() % 3];
        switch (random() % 3) {
        case 0:
            if (!sim.isPlugged(model)) {
                sim.plug(model);
            }
            break;
        case 1:
            if (sim.isPlugged(model)) {
                sim.unplug(model);
            }
            break;
        default:
            if (model != Model::MousePad && sim.isPlugged(model)) {
                sim.notify(model, std::uint16_t(0x401 + random() % 3));
            }
            break;
        }
        const auto gap = std::chrono::milliseconds(random() % 8);
        const auto until = std::chrono::steady_clock::now() + gap;
        do {
            live.backend().Pump();
        } while (std::chrono::steady_clock::now() < until);
    }

    for (const Model model : kModels) {
        if (sim.isPlugged(model)) {
            sim.unplug(model);
        }
    }
    ASSERT_TRUE(live.WaitFor([&] {
        return !live.Connected(DeviceKind::Mouse) && !live.Connected(DeviceKind::MousePad) &&
               !live.Connected(DeviceKind::Keyboard);
    }));
    // A worker that saw the last removal a moment late closes its handle
    // then: wait for the descriptors to come back (a leak never does).
    EXPECT_TRUE(live.WaitFor([&] { return openDescriptors() == before; }, std::chrono::seconds(10)))
        << openDescriptors() << " descriptors open, " << before << " before, after " << cycles
        << " cycles";

    // Still alive: a device plugged now is found as at the start.
    sim.plug(Model::Mouse);
    EXPECT_TRUE(live.WaitFor([&] { return live.Connected(DeviceKind::Mouse); }));
}

} // namespace
} // namespace quellix::app::test
