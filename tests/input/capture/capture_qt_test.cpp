// The Qt view's part of the capture (offscreen platform): keys reach the
// capture with their scan codes before any control, whichever child has
// Qt's focus; buttons in the record area are recorded; the desktop hiding
// or deactivating the window ends a recording.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include "capture_fixture.h"
#include "quellix/dui/qt/qt_backend.h"

namespace quellix::input::test {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "input_capture_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

class CaptureQtTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        backend = std::make_unique<dui::qt::QtBackend>();
        toolkit = std::make_unique<dui::Toolkit>(*backend);
        toolkit->resources().SetResourcePath(QUELLIX_CAPTURE_TEST_DATA);
        ASSERT_NE(
            window.Create(dui::kNullWindow, "capture", dui::UI_WNDSTYLE_FRAME, 0, 40, 40, 400, 320),
            dui::kNullWindow);
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->windowTitle() == "capture") {
                widget = top;
            }
        }
        ASSERT_NE(widget, nullptr);
        capture = std::make_unique<InputCapture>(window, openCaptureSystem(window));
    }
    void TearDown() override {
        capture.reset();
        if (dui::IsWindow(window.GetHWND())) {
            window.DestroyWindow();
        }
        QApplication::processEvents();
        toolkit.reset();
        backend.reset();
    }

    // A key as the window system hands it to the window: through the
    // window, to whichever widget Qt gives keys to.
    void type(std::uint32_t scanCode, const QString& text) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_A, Qt::NoModifier, scanCode, 0, 0, text);
            QApplication::sendEvent(widget->windowHandle(), &event);
        }
    }

    std::unique_ptr<dui::qt::QtBackend> backend;
    std::unique_ptr<dui::Toolkit> toolkit;
    CaptureWindow window;
    QWidget* widget = nullptr;
    std::unique_ptr<InputCapture> capture;
    RecordingPage page;
};

TEST_F(CaptureQtTest, KeysReachTheCaptureBeforeAnEditBeingTypedIn) {
    EXPECT_EQ(backend->windowSystem(), "offscreen");
    EXPECT_FALSE(capture->desktopMayKeepKeys());
    // Clicking the edit opens Qt's editor over it, which takes Qt's focus.
    const dui::RECT edit = window.FindControl("edit")->GetPos();
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(edit.centre().x, edit.centre().y));
    auto* editor = widget->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());

    ASSERT_TRUE(capture->arm({CaptureMode::KeyboardKey, true, false}, page));
    type(kScanA, "a");
    EXPECT_EQ(page.texts(), (std::vector<std::string>{"key 30 down", "key 30 up"}));
    EXPECT_EQ(editor->text(), "");

    capture->disarm();
    type(kScanA, "a");
    EXPECT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(editor->text(), "a");
}

TEST_F(CaptureQtTest, ARecordingTakesTheButtonsOfItsArea) {
    ASSERT_TRUE(capture->arm({CaptureMode::MouseMacro, false, true}, page));
    QTest::mousePress(widget, Qt::MiddleButton, {}, QPoint(kMouseArea.x, kMouseArea.y));
    QTest::mouseRelease(widget, Qt::MiddleButton, {}, QPoint(kMouseArea.x, kMouseArea.y));
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(kStopButton.x, kStopButton.y));
    EXPECT_EQ(page.texts(), (std::vector<std::string>{"middle down", "middle up"}));
}

TEST_F(CaptureQtTest, TheDesktopDeactivatingOrHidingTheWindowEndsARecording) {
    widget->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
    ASSERT_TRUE(capture->arm({CaptureMode::KeyboardMacro, true, true}, page));
    // Another window comes to the front.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(capture->armed());

    ASSERT_TRUE(capture->arm({CaptureMode::KeyboardKey, true, false}, page));
    widget->hide();
    EXPECT_FALSE(capture->armed());
    EXPECT_EQ(page.texts(), (std::vector<std::string>{"ended focus lost", "ended window hidden"}));
}

} // namespace
} // namespace quellix::input::test
