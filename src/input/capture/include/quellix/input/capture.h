#pragma once
// Input capture for the key pages (one key for an assignment) and the macro
// pages (recording keys and mouse buttons).
//
// Keys are read in the program's own window by physical key: the evdev
// code, so keyboard layouts and Num Lock do not change which key is
// captured.  On X11 the window also grabs the keyboard while keys are
// wanted, so that a key pressed for a capture reaches no other program
// (the lock keys still toggle); on Wayland the window reads the keys while
// it is focused, and keys the desktop keeps for itself may not arrive
// (desktopMayKeepKeys()).  Mouse buttons for a recording come from the
// page's record area ("ms_macro_record_area", "kb_macro_record_area") and,
// on X11, from presses anywhere outside the window, which are observed and
// never taken away from the program they go to.
//
// Every arming has a generation number; an event of an older arming that
// arrives late is dropped.  Arming is all or nothing: what was taken is
// let go again when a part fails, and the Result says why.  The capture
// lets go by itself when the window is hidden, minimised or destroyed, and
// when a recording loses the focus; it then tells the listener.
// UI thread only.

#include "quellix/platform/result.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace quellix::dui {
class WindowImplBase;
}

namespace quellix::input {

class CaptureSystem;

enum class CaptureMode : std::uint8_t {
    MouseKey,      // mouse key page: one keyboard key for a button
    KeyboardKey,   // keyboard key page: one key
    MouseMacro,    // mouse macro page: recording
    KeyboardMacro, // keyboard macro page: recording
};

constexpr bool isRecording(CaptureMode mode) {
    return mode == CaptureMode::MouseMacro || mode == CaptureMode::KeyboardMacro;
}

// The record area of each macro page: clicks in it are recorded.
inline constexpr const char* kMouseRecordArea = "ms_macro_record_area";
inline constexpr const char* kKeyboardRecordArea = "kb_macro_record_area";
// Language key of the one-line hint the pages show when
// desktopMayKeepKeys() is true.
inline constexpr const char* kDesktopKeysHintKey = "capture_desktop_keys_hint";
// Language key naming the failure when arming fails (for ui::ShowFailure).
inline constexpr const char* kCaptureFailedKey = "capture_failed";

struct CaptureRequest {
    CaptureMode mode = CaptureMode::KeyboardKey;
    bool keys = true;
    // Mouse buttons; a recording only (a single-key capture takes keys).
    bool buttons = false;
};

struct CapturedKey {
    std::uint32_t generation = 0;
    CaptureMode mode = CaptureMode::KeyboardKey;
    std::uint16_t evdevCode = 0; // Linux input event code (KEY_A = 30)
    bool pressed = false;
    // The key repeat of a held key.  A recording never gets these; a
    // single-key capture gets them marked.
    bool autoRepeat = false;
    std::uint64_t timeMs = 0; // the window system's clock
};

enum class CapturedButtonId : std::uint8_t { Left, Right, Middle, Back, Forward };

struct CapturedButton {
    std::uint32_t generation = 0;
    CaptureMode mode = CaptureMode::MouseMacro;
    CapturedButtonId button = CapturedButtonId::Left;
    bool pressed = false;
    std::uint64_t timeMs = 0;
};

enum class CaptureEndReason : std::uint8_t {
    FocusLost,    // a recording's window lost the focus
    WindowHidden, // the window was hidden or minimised
};

struct CaptureEnded {
    std::uint32_t generation = 0;
    CaptureMode mode = CaptureMode::KeyboardKey;
    CaptureEndReason reason = CaptureEndReason::FocusLost;
};

// What a page gets while it has the capture armed.  A key release comes
// only after its press in the same arming (a key held when the capture was
// armed gives nothing), and so does a button release.
class CaptureListener {
public:
    virtual ~CaptureListener() = default;
    virtual void OnCapturedKey(const CapturedKey& key) = 0;
    virtual void OnCapturedButton(const CapturedButton& /*button*/) {}
    // The capture let go by itself; it is already disarmed.
    virtual void OnCaptureEnded(const CaptureEnded& /*ended*/) {}
};

class InputCapture {
public:
    // Reads the window's input through its paint manager; `system` is what
    // the window system offers (openCaptureSystem).
    InputCapture(dui::WindowImplBase& window, std::unique_ptr<CaptureSystem> system);
    ~InputCapture();
    InputCapture(const InputCapture&) = delete;
    InputCapture& operator=(const InputCapture&) = delete;

    // Lets go of any earlier arming, then arms anew.  On failure nothing is
    // held and the capture stays disarmed.  The listener must outlive the
    // arming.
    Result arm(const CaptureRequest& request, CaptureListener& listener);
    // Lets go of everything; nothing when not armed.
    void disarm();

    bool armed() const;
    // The current arming's number (the last one's when disarmed); 0 before
    // the first.
    std::uint32_t generation() const;
    std::optional<CaptureMode> mode() const;
    // True where keys the desktop keeps for itself (Super, Alt+Tab) may not
    // reach the window while it captures: the pages show the hint
    // kDesktopKeysHintKey.
    bool desktopMayKeepKeys() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace quellix::input
