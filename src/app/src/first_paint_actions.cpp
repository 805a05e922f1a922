#include "first_paint_actions.h"

#include <QTimer>
#include <cstdio>

#include "quellix/app/main_wnd.h"
#include "quellix/dui/controls.h"

namespace quellix::app {

namespace {

// Selects the device tab and the sub-page tab --page names (each
// connection selects its own page, so this runs after them).
void selectRequestedPage(dui::HWND handle, const std::string& page) {
    auto* window = dynamic_cast<CMainWnd*>(dui::FromHandle(handle));
    if (window == nullptr) {
        return;
    }
    for (const char* option : {PageOptionName(page), SubPageOptionName(page)}) {
        if (auto* selector = option ? window->FindControl<dui::COptionUI>(option) : nullptr) {
            selector->Selected(true);
        }
    }
}

} // namespace

void ArrangeFirstPaintActions(dui::qt::QtBackend& backend, const AppOptions& options,
                              int& exitCode) {
    backend.SetGlyphCheck(options.checkGlyphs);
    const bool endAfterPaint = !options.screenshotPath.empty() || options.exitAfterPaint;
    if (!endAfterPaint && options.page.empty()) {
        return;
    }
    backend.SetFirstPaintHandler([&backend, &options, &exitCode, endAfterPaint](dui::HWND window) {
        if (options.exitAfterPaint) {
            std::puts("painted");
            std::fflush(stdout);
        }
        // Let the devices' connections and the first frame (fonts,
        // images) settle, then show the page asked for and grab it.
        // A page asked for without a screenshot waits out the connect
        // sequences too: each selects its device's page when it ends.
        const int delay = options.exitAfterPaint ? options.exitDelayMs : endAfterPaint ? 400 : 1000;
        QTimer::singleShot(delay, [&backend, &options, &exitCode, endAfterPaint, window] {
            selectRequestedPage(window, options.page);
            QTimer::singleShot(options.page.empty() ? 0 : 100, [&backend, &options, &exitCode,
                                                                endAfterPaint, window] {
                if (!endAfterPaint) {
                    return;
                }
                if (!options.screenshotPath.empty() &&
                    !backend.GrabWindow(window, options.screenshotPath)) {
                    std::fprintf(stderr, "quellix: cannot save %s\n",
                                 options.screenshotPath.c_str());
                    exitCode = 1;
                }
                for (const auto& text : backend.TextsWithMissingGlyphs()) {
                    std::fprintf(stderr, "quellix: missing glyph: %s\n", text.c_str());
                    exitCode = 1;
                }
                dui::PostQuitMessage(exitCode);
            });
        });
    });
}

} // namespace quellix::app
