#include "x11_button_watch.h"

#include "quellix/dui/window.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/event.h"
#include "quellix/platform/thread_name.h"

#include <cerrno>
#include <optional>
#include <thread>

#include <poll.h>

#include "x11_calls.h"

namespace quellix::input::x11 {

namespace {

// XInput 2.1 delivers raw events to every client that selected them, not
// only to the one holding a grab.
constexpr int kXiMajor = 2;
constexpr int kXiMinor = 1;

std::optional<CapturedButtonId> buttonOf(int detail) {
    switch (detail) {
    case 1:
        return CapturedButtonId::Left;
    case 2:
        return CapturedButtonId::Middle;
    case 3:
        return CapturedButtonId::Right;
    case 8:
        return CapturedButtonId::Back;
    case 9:
        return CapturedButtonId::Forward;
    default:
        return std::nullopt; // 4 to 7 are the wheel
    }
}

} // namespace

struct ButtonWatch::Impl {
    const Calls& x;
    Display* display;
    Window root;
    Window own;
    int xiOpcode;
    OutsideButtonReport report;
    platform::Event stop{platform::Event::Reset::Manual};
    std::thread thread;

    Impl(const Calls& calls, Display* d, Window ownWindow, int opcode, OutsideButtonReport r)
        : x(calls), display(d), root(calls.defaultRootWindow(d)), own(ownWindow), xiOpcode(opcode),
          report(std::move(r)) {}

    ~Impl() {
        stop.set();
        if (thread.joinable()) {
            thread.join();
        }
        x.closeDisplay(display);
    }

    // The window under the pointer, walked down from the root, is the
    // capture's own window (or lies inside it).
    bool pointerOverOwnWindow() {
        Window at = root;
        for (int depth = 0; depth < 16; ++depth) {
            Window rootReturn = 0;
            Window child = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned int mask = 0;
            if (!x.queryPointer(display, at, &rootReturn, &child, &rootX, &rootY, &winX, &winY,
                                &mask) ||
                child == None) {
                return false;
            }
            if (child == own) {
                return true;
            }
            at = child;
        }
        return false;
    }

    void handle(XEvent& event) {
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type != GenericEvent || cookie.extension != xiOpcode ||
            !x.getEventData(display, &cookie)) {
            return;
        }
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        const bool pressed = cookie.evtype == XI_RawButtonPress;
        const bool button = pressed || cookie.evtype == XI_RawButtonRelease;
        const std::optional<CapturedButtonId> id = button ? buttonOf(raw->detail) : std::nullopt;
        const std::uint64_t timeMs = raw->time;
        x.freeEventData(display, &cookie);
        // A press over the capture's window is the window's own: in its
        // record area it is recorded from there, elsewhere it works the page.
        if (!id || (pressed && pointerOverOwnWindow())) {
            return;
        }
        dui::PostTask(
            [report = report, id = *id, pressed, timeMs] { report(id, pressed, timeMs); });
    }

    void run() {
        platform::setCurrentThreadName("capture buttons");
        pollfd waits[2] = {{x.connectionNumber(display), POLLIN, 0}, {stop.fd(), POLLIN, 0}};
        while (!stop.isSignalled()) {
            // Events Xlib has already read come first.
            while (x.pending(display) > 0) {
                XEvent event;
                x.nextEvent(display, &event);
                handle(event);
            }
            if (::poll(waits, 2, -1) < 0 && errno != EINTR) {
                platform::debugOutputf("capture buttons: poll failed (errno %d)", errno);
                return;
            }
            if ((waits[0].revents & (POLLERR | POLLHUP)) != 0) {
                platform::debugOutput("capture buttons: the X connection closed");
                return;
            }
        }
    }
};

ButtonWatch::ButtonWatch(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ButtonWatch::~ButtonWatch() = default;

Outcome<std::unique_ptr<ButtonWatch>> ButtonWatch::start(std::uint64_t ownWindow,
                                                         OutsideButtonReport report) {
    std::string why;
    const Calls* x = calls(why);
    if (x == nullptr) {
        return Result::failure(Status::Unavailable, why);
    }
    Display* display = x->openDisplay(nullptr);
    if (display == nullptr) {
        return Result::failure(Status::Unavailable, "no X server answers on $DISPLAY");
    }
    int opcode = 0, firstEvent = 0, firstError = 0;
    int major = kXiMajor, minor = kXiMinor;
    if (!x->queryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        x->closeDisplay(display);
        return Result::failure(Status::Unavailable, "the X server has no XInput extension");
    }
    // The server answers with the version it has, at most the one asked for.
    if (x->xiQueryVersion(display, &major, &minor) != Success || major < kXiMajor ||
        (major == kXiMajor && minor < kXiMinor)) {
        x->closeDisplay(display);
        return Result::failure(Status::Unavailable,
                               "the X server's XInput is " + std::to_string(major) + "." +
                                   std::to_string(minor) + ", raw buttons need 2.1");
    }
    auto impl = std::make_unique<Impl>(*x, display, Window(ownWindow), opcode, std::move(report));
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    x->xiSelectEvents(display, impl->root, &mask, 1);
    // The selection is in force before arming returns.
    x->sync(display, False);
    Impl* running = impl.get();
    impl->thread = std::thread([running] { running->run(); });
    return std::unique_ptr<ButtonWatch>(new ButtonWatch(std::move(impl)));
}

Result checkEvdevKeyCodes() {
    std::string why;
    const Calls* x = calls(why);
    if (x == nullptr) {
        return Result::failure(Status::Unavailable, why);
    }
    Display* display = x->openDisplay(nullptr);
    if (display == nullptr) {
        return Result::failure(Status::Unavailable, "no X server answers on $DISPLAY");
    }
    std::string name;
    if (XkbDescPtr keyboard = x->xkbAllocKeyboard()) {
        if (x->xkbGetNames(display, XkbKeycodesNameMask, keyboard) == Success &&
            keyboard->names != nullptr && keyboard->names->keycodes != None) {
            if (char* atom = x->getAtomName(display, keyboard->names->keycodes)) {
                name = atom;
                x->free(atom);
            }
        }
        x->xkbFreeKeyboard(keyboard, 0, True);
    }
    x->closeDisplay(display);
    if (name.starts_with("evdev")) {
        platform::debugOutput("X key codes: " + name);
        return Result::success();
    }
    return Result::failure(Status::Unavailable,
                           name.empty() ? std::string("the X server does not name its key codes")
                                        : "the X server's key codes are '" + name +
                                              "', not the kernel's evdev codes");
}

} // namespace quellix::input::x11
