// The main window's timers: the progress indicator's end, the end of an
// edited kind's synchronised effect (timer 2), the repaint after a
// connection, the lighting previews (timer 10) and the first image reads
// of the keyboard and the pad (timers 11 and 12).

#include "quellix/app/main_wnd.h"

#include <span>

#include "quellix/app/lighting_previews.h"
#include "quellix/dui/controls.h"
#include "quellix/lighting/state.h"
#include "quellix/platform/debug.h"

namespace quellix::app {

void CMainWnd::MarkLightingChanged(device::DeviceKind kind) {
    lightingChanged[device::kindIndex(kind)] = 1;
    if (!endEditedSyncArmed_ && GetHWND() != dui::kNullWindow) {
        endEditedSyncArmed_ = true;
        SetTimer(kTimerEndEditedSync, kEndEditedSyncMs);
    }
}

void CMainWnd::OnTimer(dui::UINT id) {
    switch (id) {
    case kTimerHideProgress:
        KillTimer(id);
        if (auto* progress = FindControl("setting_progress")) {
            progress->SetVisible(false);
        }
        break;
    case kTimerEndEditedSync:
        // Marks come on this thread only, so none can slip in between.
        KillTimer(id);
        endEditedSyncArmed_ = false;
        // A kind whose lighting was edited leaves the synchronised effect.
        for (device::DeviceKind kind : device::kAllDeviceKinds) {
            auto& changed = lightingChanged[device::kindIndex(kind)];
            if (changed.load() != 0) {
                Session(kind).syncActive = 0;
                changed = 0;
                if (kind == device::DeviceKind::Keyboard) {
                    platform::debugOutput("一切的一切");
                }
            }
        }
        break;
    case kTimerConnectedRepaint:
        m_pm.Invalidate();
        m_pm.NeedUpdate();
        KillTimer(id);
        platform::debugOutput("1234567890");
        break;
    case kTimerRepaint: {
        KillTimer(id);
        // A hidden or minimised window has nothing to show: the timer then
        // only wakes now and then to see whether the window came back.
        const bool shown = IsWindowVisible() && !IsMinimized();
        if (shown) {
            RefreshLightingPreviews();
        }
        SetTimer(kTimerRepaint, shown ? kRepaintShownMs : kRepaintHiddenMs);
        break;
    }
    case kTimerReadKeyboard:
    case kTimerReadPad: {
        KillTimer(id);
        // The first reads run on the device's queue; the page shows them
        // when they are done (each read logs its own failures).
        const bool pad = id == kTimerReadPad;
        const device::DeviceKind kind =
            pad ? device::DeviceKind::MousePad : device::DeviceKind::Keyboard;
        std::shared_ptr<DeviceLink> link = link_;
        Commands(kind).submit(
            {"first image read",
             {},
             [link, pad](device::DeviceSession& session, platform::Event&) {
                 if (pad) {
                     link->calls().readPadImage(session);
                 } else {
                     link->calls().readKeyboardImage(session);
                 }
                 return Result::success();
             },
             [this, pad, kind](const Result&) {
                 Page(pad ? ui::Feature::PadDevice : ui::Feature::Lighting).Refresh(kind);
             }});
        break;
    }
    default:
        break;
    }
}

void CMainWnd::RefreshLightingPreviews() {
    using device::DeviceKind;
    const lighting::LightingState& cells = link_->lighting;
    // A page shows its previews only while its LED layout is visible (its
    // tab and the device page around it selected).
    const auto shown = [this](DeviceKind kind) {
        return shownWithItsContainers(FindControl(previewLayoutName(kind)));
    };
    // The pad's and the mouse's lights are on while their lighting tab is
    // selected; the keyboard's always.
    const auto tabSelected = [this](const char* name) {
        const auto* tab = FindControl<dui::COptionUI>(name);
        return tab != nullptr && tab->IsSelected();
    };
    if (shown(DeviceKind::Keyboard)) {
        copyCellsToPreviews(cells.keyboard.cells, std::span<dui::CControlUI* const>(keyboardKeys_),
                            true, keyboardPreviewLight(configs_->keyboard.variant.load()));
    }
    if (shown(DeviceKind::Mouse)) {
        copyCellsToPreviews(cells.mouse.cells, std::span<dui::CControlUI* const>(mouseKeys_),
                            tabSelected("ms_deng_Op_tab"));
    }
    if (shown(DeviceKind::MousePad)) {
        copyCellsToPreviews(cells.pad.cells, std::span<dui::CControlUI* const>(padKeys_),
                            tabSelected("mp_deng_Op_tab"));
    }
}

} // namespace quellix::app
