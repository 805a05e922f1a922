// Arms the real input capture in a real window, for the X11 and Wayland
// checks of run.sh: commands come one per line on standard input, and
// everything the capture delivers is printed, one line each.
//
//   capture_probe            the capture's window (data/capture.xml)
//   capture_probe --sink     a plain window that prints the keys it gets
//                            (the "other program" of the checks)
//   capture_probe --grabber  a window that holds the X keyboard grab, as
//                            another program's key-binding screen would
//
// Commands: "arm MODE [keys] [buttons]" (MODE: mouse-key, keyboard-key,
// mouse-macro, keyboard-macro), "disarm", "synth-key SCANCODE" (a key as
// the window system would hand it to the window), "quit".
// Lines printed: "ready WINDOW_ID WINDOW_SYSTEM", "armed GENERATION",
// "arm failed: REASON", "hint yes|no", "key CODE down|up [repeat]",
// "button NAME down|up", "ended focus lost|window hidden", "stopped",
// "sink key CODE down|up", "grabbed yes|no".

#include <QApplication>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <iostream>
#include <sstream>

#include <unistd.h>

#include "quellix/dui/dui.h"
#include "quellix/dui/qt/qt_backend.h"
#include "quellix/input/capture.h"
#include "quellix/input/capture_system.h"

namespace {

using namespace quellix;

void say(const std::string& line) {
    std::cout << line << std::endl;
}

class ProbeWindow : public dui::WindowImplBase {
public:
    std::function<void()> onStop;
    dui::CDuiString GetWindowClassName() const override { return "CaptureProbe"; }
    dui::CDuiString GetSkinFile() override { return "capture.xml"; }
    void Notify(dui::TNotifyUI& msg) override {
        if (msg.sType == dui::DUI_MSGTYPE_CLICK && msg.pSender != nullptr &&
            msg.pSender->GetName() == "stop" && onStop) {
            onStop();
        }
    }
};

class PrintingPage final : public input::CaptureListener {
public:
    void OnCapturedKey(const input::CapturedKey& key) override {
        say("key " + std::to_string(key.evdevCode) + (key.pressed ? " down" : " up") +
            (key.autoRepeat ? " repeat" : ""));
    }
    void OnCapturedButton(const input::CapturedButton& button) override {
        static const char* names[] = {"left", "right", "middle", "back", "forward"};
        say(std::string("button ") + names[int(button.button)] +
            (button.pressed ? " down" : " up"));
    }
    void OnCaptureEnded(const input::CaptureEnded& ended) override {
        say(ended.reason == input::CaptureEndReason::FocusLost ? "ended focus lost"
                                                               : "ended window hidden");
    }
};

// The other program: prints every key it gets.
class Sink : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override { report(*event, "down"); }
    void keyReleaseEvent(QKeyEvent* event) override { report(*event, "up"); }

private:
    static void report(const QKeyEvent& event, const char* what) {
        if (!event.isAutoRepeat()) {
            say("sink key " + std::to_string(int(event.nativeScanCode()) - 8) + " " + what);
        }
    }
};

std::optional<input::CaptureMode> modeNamed(const std::string& name) {
    if (name == "mouse-key")
        return input::CaptureMode::MouseKey;
    if (name == "keyboard-key")
        return input::CaptureMode::KeyboardKey;
    if (name == "mouse-macro")
        return input::CaptureMode::MouseMacro;
    if (name == "keyboard-macro")
        return input::CaptureMode::KeyboardMacro;
    return std::nullopt;
}

struct Probe {
    ProbeWindow& window;
    input::InputCapture& capture;
    PrintingPage page;

    void run(const std::string& line) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "arm") {
            std::string mode, flag;
            words >> mode;
            input::CaptureRequest request{modeNamed(mode).value_or(input::CaptureMode::MouseKey),
                                          false, false};
            while (words >> flag) {
                request.keys = request.keys || flag == "keys";
                request.buttons = request.buttons || flag == "buttons";
            }
            const Result armed = capture.arm(request, page);
            say(armed ? "armed " + std::to_string(capture.generation())
                      : "arm failed: " + armed.describe());
        } else if (command == "disarm") {
            capture.disarm();
            say("disarmed");
        } else if (command == "hint") {
            say(capture.desktopMayKeepKeys() ? "hint yes" : "hint no");
        } else if (command == "synth-key") {
            std::uint32_t scanCode = 0;
            words >> scanCode;
            QWidget* widget = QApplication::activeWindow();
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->windowTitle() == "capture probe") {
                    widget = top;
                }
            }
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, scanCode, 0, 0);
                QApplication::sendEvent(widget->windowHandle(), &event);
            }
        } else if (command == "quit") {
            dui::PostQuitMessage(0);
        } else if (!command.empty()) {
            say("unknown command: " + command);
        }
    }
};

// Standard input, read on the UI thread as it arrives.
class Commands {
public:
    explicit Commands(std::function<void(const std::string&)> run)
        : notifier_(STDIN_FILENO, QSocketNotifier::Read), run_(std::move(run)) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { read(); });
    }

private:
    void read() {
        char chunk[256];
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            notifier_.setEnabled(false);
            dui::PostQuitMessage(0);
            return;
        }
        pending_.append(chunk, std::size_t(got));
        for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            run_(line);
        }
    }

    QSocketNotifier notifier_;
    std::function<void(const std::string&)> run_;
    std::string pending_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().contains("--grabber")) {
        QWidget grabber;
        grabber.setWindowTitle("capture grabber");
        grabber.resize(200, 100);
        grabber.show();
        say("ready " + std::to_string(grabber.winId()) + " " +
            QGuiApplication::platformName().toStdString());
        // The X server grants the grab once the window is mapped.
        auto tries = std::make_shared<int>(50);
        QTimer retry;
        QObject::connect(&retry, &QTimer::timeout, [&] {
            const bool held = grabber.windowHandle()->setKeyboardGrabEnabled(true);
            if (held || --*tries == 0) {
                retry.stop();
                say(held ? "grabbed yes" : "grabbed no");
            }
        });
        retry.start(100);
        return app.exec();
    }
    if (app.arguments().contains("--sink")) {
        Sink sink;
        sink.setWindowTitle("capture sink");
        sink.resize(300, 200);
        sink.show();
        say("ready " + std::to_string(sink.winId()) + " " +
            QGuiApplication::platformName().toStdString());
        return app.exec();
    }
    dui::qt::QtBackend backend;
    dui::Toolkit toolkit(backend);
    toolkit.resources().SetResourcePath(QUELLIX_CAPTURE_TEST_DATA);
    ProbeWindow window;
    if (window.Create(dui::kNullWindow, "capture probe", dui::UI_WNDSTYLE_FRAME, 0, 0, 0, 400,
                      320) == dui::kNullWindow) {
        say("the window could not be built");
        return 1;
    }
    input::InputCapture capture(window, input::openCaptureSystem(window));
    Probe probe{window, capture, {}};
    // The page's stop button: the click that ends a recording.
    window.onStop = [&] {
        capture.disarm();
        say("stopped");
    };
    Commands commands([&](const std::string& line) { probe.run(line); });
    say("ready " + std::to_string(backend.nativeWindowId(window)) + " " + backend.windowSystem());
    const int code = dui::CPaintManagerUI::MessageLoop();
    window.DestroyWindow();
    return code;
}
