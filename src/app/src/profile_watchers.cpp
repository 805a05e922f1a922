#include "quellix/app/profile_watchers.h"

#include "quellix/dui/toolkit.h"
#include "quellix/platform/event.h"
#include "quellix/platform/foreground_program.h"
#include "quellix/profiles/pages/profile_pages.h"

#include <chrono>
#include <memory>

namespace quellix::app {

namespace {

using profiles::pages::FamilyPanel;

constexpr std::chrono::milliseconds kWatchersWaitForFirstPaint{1500};

// The family's panel, reached on the UI thread.  The work is sent unless
// the watcher is stopped first (Dispatcher::sendUnlessStopped), so that a
// watcher never holds up the shutdown waiting for a UI thread that no
// longer runs tasks: work that has not started when the stop comes is
// dropped.
class PanelList final : public profiles::WatchedList {
public:
    PanelList(CMainWnd& window, dui::Dispatcher& dispatcher, FamilyPanel* panel,
              platform::Event& stop)
        : window_(window), dispatcher_(dispatcher), panel_(panel), stop_(stop) {}

    bool exclusive(const std::function<void()>& work) override {
        bool windowThere = false;
        const bool ran = dispatcher_.sendUnlessStopped(
            [&] {
                windowThere = window_.GetHWND() != dui::kNullWindow;
                if (windowThere) {
                    work();
                }
            },
            stop_);
        return ran && windowThere;
    }
    std::optional<int> itemCount() override {
        if (panel_ == nullptr || !panel_->HasList()) {
            return std::nullopt;
        }
        return panel_->ItemCount();
    }
    bool selectQuietly(int position) override {
        return panel_->SelectQuietlyInBackground(position);
    }

private:
    CMainWnd& window_;
    dui::Dispatcher& dispatcher_;
    FamilyPanel* panel_;
    platform::Event& stop_;
};

FamilyPanel* panelOf(CMainWnd& window, profiles::Family family) {
    auto* page = dynamic_cast<profiles::pages::ProfilesPage*>(&window.Page(ui::Feature::Profiles));
    return page != nullptr ? &page->Panels().Panel(family) : nullptr;
}

} // namespace

std::function<void(platform::Event&)> profileWatcherWorker(CMainWnd& window,
                                                           const profiles::WatcherInfo& watcher,
                                                           const ProfileWatcherSetup& setup) {
    FamilyPanel* panel = panelOf(window, watcher.family);
    // The data directory does not change while the program runs.
    auto catalogue = std::make_shared<profiles::Catalogue>(
        panel != nullptr ? panel->catalogue()
                         : profiles::Catalogue(watcher.family, std::filesystem::path()));
    dui::Dispatcher& dispatcher = dui::Toolkit::current()->dispatcher();
    platform::Event& painted = dui::Toolkit::current()->firstPaintDone();
    return
        [&window, &dispatcher, &painted, &watcher, panel, catalogue, setup](platform::Event& stop) {
            // The first pass (a display connection, the catalogue, the lists
            // on the window's thread) waits until the window has been painted,
            // so that it does not hold up the first paint; at most a moment,
            // for a window that stays hidden.
            platform::waitAny({&stop, &painted}, kWatchersWaitForFirstPaint);
            if (stop.wait(std::chrono::milliseconds(0))) {
                return;
            }
            PanelList list(window, dispatcher, panel, stop);
            // Each watcher has its own connection to the display.
            const std::unique_ptr<platform::ForegroundProgram> foreground = setup.openForeground();
            profiles::runWatcher(watcher, list, *catalogue, *foreground, stop, setup.timing);
        };
}

} // namespace quellix::app
