#pragma once
// Where the window system offers nothing beyond the window's own input
// (Wayland, or no window system at all): keys are read while the window is
// focused, buttons only in the record area.

#include "quellix/input/capture_system.h"

namespace quellix::input {

class WindowOnlySystem final : public CaptureSystem {
public:
    // desktopKeepsKeys: a Wayland compositor keeps its own shortcuts.
    WindowOnlySystem(dui::CWindowWnd& window, bool desktopKeepsKeys);
    Result holdKeyboard() override;
    void releaseKeyboard() override;
    Result watchOutsideButtons(OutsideButtonReport report) override;
    void stopOutsideButtons() override;
    bool desktopMayKeepKeys() const override;

private:
    dui::CWindowWnd& window_;
    bool desktopKeepsKeys_;
};

} // namespace quellix::input
