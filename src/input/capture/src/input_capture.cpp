#include "quellix/input/capture.h"

#include "quellix/dui/controls.h"
#include "quellix/dui/raw_input.h"
#include "quellix/dui/window.h"
#include "quellix/input/capture_system.h"
#include "quellix/platform/debug.h"

#include <bitset>
#include <set>

namespace quellix::input {

namespace {

// X11 and Wayland number keys as the kernel does, plus 8.
constexpr std::uint32_t kEvdevOffset = 8;

CapturedButtonId buttonId(dui::MouseButton button) {
    switch (button) {
    case dui::MouseButton::Left:
        return CapturedButtonId::Left;
    case dui::MouseButton::Right:
        return CapturedButtonId::Right;
    case dui::MouseButton::Middle:
        return CapturedButtonId::Middle;
    case dui::MouseButton::Back:
        return CapturedButtonId::Back;
    case dui::MouseButton::Forward:
        return CapturedButtonId::Forward;
    }
    return CapturedButtonId::Left;
}

const char* recordAreaOf(CaptureMode mode) {
    return mode == CaptureMode::KeyboardMacro ? kKeyboardRecordArea : kMouseRecordArea;
}

} // namespace

struct InputCapture::State final : dui::IRawInputListener,
                                   std::enable_shared_from_this<InputCapture::State> {
    dui::WindowImplBase* window;
    std::unique_ptr<CaptureSystem> system;
    std::uint32_t generation = 0;
    bool armed = false;
    CaptureRequest request;
    CaptureListener* listener = nullptr;
    bool keyboardHeld = false;
    bool watchingOutside = false;
    // Keys and buttons whose press this arming delivered: only their
    // releases are delivered.
    std::set<std::uint16_t> keysDown;
    std::bitset<5> buttonsDown;
    // A listener may disarm while an event is delivered to it; the keyboard
    // and the button watch are then let go once the window system's event
    // handling has returned (releasing the X grab from inside the key event
    // that Qt is handling brought the program down).
    int delivering = 0;
    bool releaseAfterDelivery = false;

    State(dui::WindowImplBase& w, std::unique_ptr<CaptureSystem> s)
        : window(&w), system(std::move(s)) {}

    bool wantsButtons() const { return armed && request.buttons && isRecording(request.mode); }

    void releaseHeld() {
        if (delivering > 0) {
            releaseAfterDelivery = true;
            return;
        }
        if (watchingOutside) {
            watchingOutside = false;
            system->stopOutsideButtons();
        }
        if (keyboardHeld) {
            keyboardHeld = false;
            system->releaseKeyboard();
        }
    }

    template <class Deliver> void deliver(Deliver give) {
        ++delivering;
        give();
        --delivering;
        if (delivering == 0 && releaseAfterDelivery) {
            releaseAfterDelivery = false;
            if (!armed) {
                releaseHeld();
            }
        }
    }

    void disarm() {
        releaseHeld();
        armed = false;
        listener = nullptr;
        keysDown.clear();
        buttonsDown.reset();
    }

    Result arm(const CaptureRequest& wanted, CaptureListener& to) {
        disarm();
        if (window == nullptr) {
            return Result::failure(Status::Unavailable, "the window is gone");
        }
        if (!window->IsWindowVisible() || window->IsMinimized()) {
            return Result::failure(Status::Unavailable, "the window is not shown");
        }
        ++generation;
        const bool buttons = wanted.buttons && isRecording(wanted.mode);
        if (wanted.keys) {
            Result held = system->holdKeyboard();
            if (!held) {
                return std::move(held).context("capturing keys");
            }
            keyboardHeld = true;
        }
        if (buttons) {
            // The report runs on the UI thread, possibly after this arming
            // ended: it carries its generation and finds the state only
            // while the capture exists.
            Result watching = system->watchOutsideButtons(
                [weak = weak_from_this(), generation = generation](
                    CapturedButtonId button, bool pressed, std::uint64_t timeMs) {
                    if (auto self = weak.lock()) {
                        self->outsideButton(generation, button, pressed, timeMs);
                    }
                });
            if (!watching) {
                releaseHeld();
                return std::move(watching).context("capturing mouse buttons");
            }
            watchingOutside = true;
        }
        request = wanted;
        listener = &to;
        armed = true;
        platform::debugOutputf("input capture %u armed (mode %d, keys %d, buttons %d)", generation,
                               int(wanted.mode), int(wanted.keys), int(buttons));
        return Result::success();
    }

    // Lets go by itself and tells the page why.
    void end(CaptureEndReason reason) {
        CaptureListener* to = listener;
        const CaptureEnded ended{generation, request.mode, reason};
        disarm();
        platform::debugOutputf("input capture %u ended (%s)", ended.generation,
                               reason == CaptureEndReason::FocusLost ? "focus lost"
                                                                     : "window hidden");
        if (to != nullptr) {
            to->OnCaptureEnded(ended);
        }
    }

    bool OnRawKey(const dui::RawKeyEvent& event) override {
        if (!armed || !request.keys) {
            return false;
        }
        // Taken even when nothing is delivered: a key meant for the capture
        // must not also operate the focused control.
        if (event.nativeScanCode <= kEvdevOffset) {
            return true;
        }
        const auto code = static_cast<std::uint16_t>(event.nativeScanCode - kEvdevOffset);
        // A repeat is what the event says it is (Wayland, and X11 where Qt
        // saw the release and press pair), or a press of a key that is
        // already down (X11 while grabbed repeats as presses only).  A key
        // the user presses again after another key is a new press.
        const bool repeat = event.autoRepeat || (event.pressed && keysDown.contains(code));
        if (repeat) {
            // A recording keeps one press and one release of a held key; a
            // single-key capture sees the repeats, marked.
            if (isRecording(request.mode) || !keysDown.contains(code)) {
                return true;
            }
        } else if (event.pressed) {
            keysDown.insert(code);
        } else if (keysDown.erase(code) == 0) {
            return true; // held before the arming
        }
        deliver([&] {
            listener->OnCapturedKey(
                {generation, request.mode, code, event.pressed, repeat, event.timeMs});
        });
        return true;
    }

    void OnRawButton(const dui::RawButtonEvent& event) override {
        if (!wantsButtons()) {
            return;
        }
        // In the window only the record area records a press; elsewhere a
        // press is the user working the page (the click that stops the
        // recording among them).
        if (event.pressed && !inRecordArea(event.point)) {
            return;
        }
        deliverButton(buttonId(event.button), event.pressed, event.timeMs);
    }

    void OnWindowChange(dui::WindowChange change) override {
        switch (change) {
        case dui::WindowChange::Activated:
            break;
        case dui::WindowChange::Deactivated:
            if (armed && isRecording(request.mode)) {
                end(CaptureEndReason::FocusLost);
            }
            break;
        case dui::WindowChange::Hidden:
        case dui::WindowChange::Minimised:
            if (armed) {
                end(CaptureEndReason::WindowHidden);
            }
            break;
        case dui::WindowChange::Destroyed:
            disarm();
            window->GetPaintManager().SetRawInputListener(nullptr);
            window = nullptr;
            break;
        }
    }

    void outsideButton(std::uint32_t from, CapturedButtonId button, bool pressed,
                       std::uint64_t timeMs) {
        // A report of an earlier arming that was still on its way.
        if (from != generation || !wantsButtons()) {
            return;
        }
        deliverButton(button, pressed, timeMs);
    }

    void deliverButton(CapturedButtonId button, bool pressed, std::uint64_t timeMs) {
        const auto bit = static_cast<std::size_t>(button);
        // A press is delivered once, a release only after its press: a
        // release seen both in the window and outside it counts once.
        if (buttonsDown.test(bit) == pressed) {
            return;
        }
        buttonsDown.set(bit, pressed);
        deliver([&] {
            listener->OnCapturedButton({generation, request.mode, button, pressed, timeMs});
        });
    }

    bool inRecordArea(dui::POINT point) const {
        const dui::CControlUI* area = window->FindControl(recordAreaOf(request.mode));
        return area != nullptr && area->IsVisible() && area->GetPos().contains(point);
    }
};

InputCapture::InputCapture(dui::WindowImplBase& window, std::unique_ptr<CaptureSystem> system)
    : state_(std::make_shared<State>(window, std::move(system))) {
    window.GetPaintManager().SetRawInputListener(state_.get());
}

InputCapture::~InputCapture() {
    state_->disarm();
    if (state_->window != nullptr) {
        state_->window->GetPaintManager().SetRawInputListener(nullptr);
    }
}

Result InputCapture::arm(const CaptureRequest& request, CaptureListener& listener) {
    return state_->arm(request, listener);
}

void InputCapture::disarm() {
    state_->disarm();
}

bool InputCapture::armed() const {
    return state_->armed;
}

std::uint32_t InputCapture::generation() const {
    return state_->generation;
}

std::optional<CaptureMode> InputCapture::mode() const {
    return state_->armed ? std::optional(state_->request.mode) : std::nullopt;
}

bool InputCapture::desktopMayKeepKeys() const {
    return state_->system->desktopMayKeepKeys();
}

} // namespace quellix::input
