#pragma once
// The native side of one model window: a frameless top-level widget that
// paints the window's control tree and hands the user's input to the
// window's paint manager.  The model stays the source of truth; the widget
// keeps only what the native window needs (an editor for the focused edit,
// the drag in progress).

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "accessible_bridge.h"
#include "image_cache.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/window.h"

namespace quellix::dui::qt {

class WindowWidget : public QWidget {
public:
    WindowWidget(CWindowWnd& window, ImageCache& images, QWidget* owner, bool popup);
    ~WindowWidget() override;

    CWindowWnd* Model() const { return window_; }
    // The model window is gone: stop talking to it.
    void DetachModel();
    // Moves the widget to the model's rectangle (without echoing it back).
    void FollowModelGeometry();
    // Called after every first paint; the backend reports the first one.
    // Called when the window moved to a screen of another density.
    void SetScreenChangedHandler(std::function<void(WindowWidget&)> handler) {
        screenChanged_ = std::move(handler);
    }
    void SetPaintedHandler(std::function<void(WindowWidget&)> handler) {
        painted_ = std::move(handler);
    }
    // The accessible objects of the window's controls.
    AccessibleBridge* Accessibility() const { return accessibility_.get(); }
    // What a click on the control does (a combo also drops its list down),
    // for keyboard users and assistive technology.
    void PressControl(CControlUI* control);
    // A part of the window to paint again.  The parts asked for while the
    // loop runs other work (the previews invalidate each changed key) are
    // gathered and handed to Qt once, with close neighbours on one row
    // joined (DirtyRegionToPaint).
    void InvalidateLater(const QRect& rect);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab move the model's focus, not Qt's.
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    CPaintManagerUI* Manager() const;
    // The window's raw input listener sees keys and buttons first; false
    // when the window went away meanwhile (or, for keys, when the listener
    // took the key).
    bool OfferRawKey(const QKeyEvent& event);
    bool OfferRawButton(const QMouseEvent& event, bool pressed);
    bool CaptionAt(const QPoint& client);
    // Shows the editor over the focused edit, or hides it.
    void SyncEditor();
    // Opens the drop-down list of a combo the model marked dropped.
    void OpenDroppedCombo();
    void UpdateMask();
    void UpdateCursor(const QPoint& client);
    // While the user drags a slider its value shows beside the pointer.
    void ShowDraggedSliderValue(const QPoint& global);
    void ReportGeometry();
    bool PalettePick(const QPoint& client, bool start);
    // Draws the ring around the focused control while the keyboard is used.
    void PaintFocusRing(QPainter& painter, CPaintManagerUI& manager);

    CWindowWnd* window_;
    ImageCache& images_;
    bool popup_;
    std::function<void(WindowWidget&)> painted_;
    std::function<void(WindowWidget&)> screenChanged_;
    QLineEdit* editor_ = nullptr;
    CEditUI* editing_ = nullptr;
    bool followingModel_ = false;
    // A press on the caption moves the window only once the pointer has
    // travelled the drag distance: a window manager asked to move on the
    // press itself can get the request after a quick click's release and
    // then keeps moving the window with the pointer.
    bool captionPressed_ = false;
    QPoint captionPressAt_; // global
    bool draggingWindow_ = false;
    QPoint dragOffset_;
    CColorPaletteUI* paletteDrag_ = nullptr;
    bool paletteInBar_ = false;
    // The focus ring shows from the first navigation key to the next click.
    bool keyboardFocusShown_ = false;
    bool sliderValueShown_ = false;
    std::unique_ptr<AccessibleBridge> accessibility_;
    QRegion pendingDirty_;
};

// The region to repaint for the invalidated `dirty`: rectangles side by side
// on the same rows are joined where the gap between them is small, so that
// a row of keys is painted as one rectangle rather than key by key.  What
// the gap adds is repainted as it is, so only the cost changes.
QRegion DirtyRegionToPaint(const QRegion& dirty);

} // namespace quellix::dui::qt
