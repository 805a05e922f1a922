// What one repaint of the lighting previews costs the Qt view's painter:
// the skin's pad and keyboard pictures with their lit keys, every key's
// colour changed, painted into an image as the window widget paints a
// paint event.  "joined" hands the painter the region the window widget
// makes of the invalidated keys (a row of keys as one rectangle),
// "key_by_key" the keys as they were invalidated; the whole picture is
// the ceiling.  Qt's own part of a repaint (the backing store, the X
// server) is not in these figures: bench/lighting/run_workers.sh measures
// the program as a whole.
//
//   build/bench/dui/bench_dui_paint

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "control_painter.h"
#include "image_cache.h"
#include "qt_canvas.h"
#include "quellix/dui/headless.h"
#include "quellix/dui/toolkit.h"
#include "quellix/dui/window.h"
#include "quellix/ui/custom_controls.h"
#include "window_widget.h"

namespace {

using namespace quellix::dui;
using quellix::ui::CDeviceKeyButtonUI;

void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_dui_paint";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

class PreviewWindow : public WindowImplBase {
public:
    explicit PreviewWindow(const char* layout) : layout_(layout) {}
    CDuiString GetWindowClassName() const override { return "Preview"; }
    CDuiString GetSkinFile() override { return layout_; }

private:
    const char* layout_;
};

// The previews of one device, lit, in a window of the picture's size.
struct Preview {
    HeadlessBackend backend;
    Toolkit toolkit{backend};
    PreviewWindow window;
    quellix::dui::qt::ImageCache images;
    QImage target;
    std::vector<CDeviceKeyButtonUI*> keys;

    Preview(const char* layout, int width, int height) : window(layout) {
        ensureApplication();
        toolkit.resources().SetResourcePath(QUELLIX_BENCH_SKIN);
        quellix::ui::registerCustomControls(toolkit.factory());
        window.Create(kNullWindow, "preview", 0, 0, 0, 0, width, height);
        window.GetPaintManager().UpdateLayout();
        window.GetPaintManager().GetRoot()->FindControl(
            [this](CControlUI* c) {
                if (auto* key = dynamic_cast<CDeviceKeyButtonUI*>(c)) {
                    key->SetLightOn(true);
                    keys.push_back(key);
                }
                return false;
            },
            UIFIND_ALL);
        target = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    }
    ~Preview() { window.DestroyWindow(); }

    // Every key takes the next colour of a wheel, as a wave moves it.
    QRegion nextFrame(int frame) {
        QRegion dirty;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int hue = int((frame * 7 + i * 23) % 360);
            keys[i]->SetLightColor(QColor::fromHsv(hue, 255, 255).rgb());
            dirty += quellix::dui::qt::ToQRect(keys[i]->GetPos());
        }
        return dirty;
    }
    void paint(const QRegion& region) {
        QPainter painter(&target);
        painter.setClipRegion(region);
        for (const QRect& area : region) {
            painter.fillRect(area, QColor(0x14, 0x16, 0x1B));
        }
        quellix::dui::qt::ControlPainter(painter, images, window.GetPaintManager())
            .PaintTree(*window.GetPaintManager().GetRoot(), region);
    }
};

enum class Region { KeyByKey, Joined, Whole };

void paintFrames(benchmark::State& state, const char* layout, int width, int height, Region kind) {
    Preview preview(layout, width, height);
    if (preview.keys.empty()) {
        state.SkipWithError("the layout has no keys (is the skin built?)");
        return;
    }
    int frame = 0;
    int rectangles = 0;
    for (auto _ : state) {
        QRegion region = preview.nextFrame(frame++);
        if (kind == Region::Joined) {
            region = quellix::dui::qt::DirtyRegionToPaint(region);
        } else if (kind == Region::Whole) {
            region = QRegion(0, 0, width, height);
        }
        rectangles = region.rectCount();
        preview.paint(region);
        benchmark::DoNotOptimize(preview.target.constBits());
    }
    state.counters["keys"] = double(preview.keys.size());
    state.counters["rectangles"] = rectangles;
}

BENCHMARK_CAPTURE(paintFrames, pad_key_by_key, "mp/leds.xml", 440, 270, Region::KeyByKey)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFrames, pad_joined, "mp/leds.xml", 440, 270, Region::Joined)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFrames, pad_whole, "mp/leds.xml", 440, 270, Region::Whole)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFrames, keyboard_key_by_key, "kb/keys_light.xml", 725, 221, Region::KeyByKey)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFrames, keyboard_joined, "kb/keys_light.xml", 725, 221, Region::Joined)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(paintFrames, keyboard_whole, "kb/keys_light.xml", 725, 221, Region::Whole)
    ->Unit(benchmark::kMicrosecond);

} // namespace
