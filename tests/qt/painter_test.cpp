// The painter of the Qt view on its own: a region of scattered rectangles
// is painted as the whole window would be there and nowhere else, and a lit
// key's colouring matches Qt's own source-atop composition.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cstdlib>

#include "control_painter.h"
#include "image_cache.h"
#include "qt_canvas.h"
#include "quellix/dui/headless.h"
#include "quellix/dui/toolkit.h"
#include "quellix/dui/window.h"
#include "quellix/ui/custom_controls.h"
#include "window_widget.h"

namespace quellix::dui::qt {
namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "qt_painter_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

class PaintedWindow : public WindowImplBase {
public:
    CDuiString GetWindowClassName() const override { return "Painted"; }
    CDuiString GetSkinFile() override { return "view.xml"; }
};

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        toolkit.resources().SetResourcePath(QT_TEST_DATA);
        ui::registerCustomControls(toolkit.factory());
        ASSERT_NE(window.Create(kNullWindow, "painted", 0, 0, 0, 0, 300, 260), kNullWindow);
        window.GetPaintManager().UpdateLayout();
    }
    void TearDown() override { window.DestroyWindow(); }

    // What the window widget does for a paint event of `region`.
    QImage paint(const QRegion& region, QColor untouched) {
        QImage image(300, 260, QImage::Format_ARGB32_Premultiplied);
        image.fill(untouched);
        QPainter painter(&image);
        for (const QRect& area : region) {
            painter.fillRect(area, QColor(0x10, 0x10, 0x10));
        }
        ControlPainter(painter, images, window.GetPaintManager())
            .PaintTree(*window.GetPaintManager().GetRoot(), region);
        return image;
    }
    QRect rectOf(const char* name) { return ToQRect(window.FindControl(name)->GetPos()); }

    HeadlessBackend backend;
    Toolkit toolkit{backend};
    PaintedWindow window;
    ImageCache images;
};

TEST_F(PainterTest, ScatteredRectanglesArePaintedAsTheWholeWindowThereAndNowhereElse) {
    const QImage whole = paint(QRegion(0, 0, 300, 260), Qt::black);
    // Rectangles that cut across controls and their containers: the edge
    // of the button and its caption, the ring's middle, the slider's thumb,
    // the check box's tick, and two pieces side by side on one row.
    QRegion region;
    region += QRect(rectOf("press").center() - QPoint(40, 8), QSize(50, 16));
    region += QRect(rectOf("ring").center() - QPoint(20, 20), QSize(40, 40));
    region += QRect(rectOf("slider").center() - QPoint(12, 10), QSize(24, 20));
    region += QRect(rectOf("check").topLeft(), QSize(30, 20));
    region += QRect(rectOf("palette").topLeft() + QPoint(5, 5), QSize(20, 10));
    region += QRect(rectOf("palette").topLeft() + QPoint(60, 5), QSize(20, 10));
    ASSERT_GE(region.rectCount(), 6);

    const QColor untouched(255, 0, 255);
    const QImage part = paint(region, untouched);
    int painted = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (region.contains(QPoint(x, y))) {
                // Gradients are sampled from where each span starts: a
                // shorter span may round one step the other way.
                const QRgb a = part.pixel(x, y);
                const QRgb b = whole.pixel(x, y);
                ASSERT_TRUE(qAlpha(a) == qAlpha(b) && std::abs(qRed(a) - qRed(b)) <= 1 &&
                            std::abs(qGreen(a) - qGreen(b)) <= 1 &&
                            std::abs(qBlue(a) - qBlue(b)) <= 1)
                    << "at " << x << "," << y << ": " << std::hex << a << " for " << b;
                ++painted;
            } else {
                ASSERT_EQ(part.pixelColor(x, y), untouched) << "outside at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(painted, 0);
}

TEST_F(PainterTest, HiddenControlsAndControlsOutsideTheRegionAreLeftOut) {
    const QRegion aroundTheButton(rectOf("press").adjusted(2, 2, -2, -2));
    auto names = [&] {
        std::vector<CDuiString> out;
        for (const auto& item : ControlPainter::ControlsToPaint(*window.GetPaintManager().GetRoot(),
                                                                aroundTheButton)) {
            out.push_back(item.control->GetName());
        }
        return out;
    };
    // The root, the caption row and the button itself, in painting order.
    EXPECT_EQ(names(), (std::vector<CDuiString>{"root", "", "press"}));
    window.FindControl("press")->SetVisible(false);
    EXPECT_EQ(names(), (std::vector<CDuiString>{"root", ""}));
}

TEST_F(PainterTest, ADisabledButtonsIconIsDrawnFaded) {
    // A white icon over the whole of the red button.
    const std::string icon = ::testing::TempDir() + "/white_icon.png";
    QImage white(8, 8, QImage::Format_ARGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(icon)));
    auto* press = window.FindControl<CButtonUI>("press");
    press->SetForeImage("file='" + icon + "'");
    const QRect box = rectOf("press");
    const QPoint corner = box.topLeft() + QPoint(2, 2); // clear of the text
    const QRegion all(0, 0, 300, 260);

    EXPECT_EQ(paint(all, Qt::black).pixelColor(corner), QColor(Qt::white));
    press->SetEnabled(false);
    const QColor faded = paint(all, Qt::black).pixelColor(corner);
    // The red shows through: 40 % white over red.
    EXPECT_EQ(faded.red(), 255);
    EXPECT_NEAR(faded.green(), 102, 2);
    EXPECT_NEAR(faded.blue(), 102, 2);
}

// Qt's own colouring of a picture with a light: source-atop of the light,
// as strong as its level.
QImage qtTinted(const QImage& picture, QRgb light, int level) {
    QImage out = picture.copy();
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor colour(light);
    colour.setAlpha(level);
    painter.fillRect(out.rect(), colour);
    return out;
}

TEST(TintedKey, MatchesQtsSourceAtopWithinRounding) {
    ensureApplication();
    // A picture with opaque, half and faint pixels and a hole.
    QImage picture(4, 1, QImage::Format_ARGB32_Premultiplied);
    picture.setPixelColor(0, 0, QColor(200, 120, 40, 255));
    picture.setPixelColor(1, 0, QColor(10, 250, 90, 128));
    picture.setPixelColor(2, 0, QColor(255, 255, 255, 20));
    picture.setPixelColor(3, 0, QColor(0, 0, 0, 0));
    const struct {
        QRgb light;
        int level;
    } cases[] = {{0xFF0000, 255}, {0x00FF80, 128}, {0x123456, 0}, {0xFFFFFF, 200}, {0x000000, 77}};
    for (const auto& c : cases) {
        const QImage ours = Tinted(picture, c.light, c.level);
        const QImage qts = qtTinted(picture, c.light, c.level);
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb a = ours.pixel(x, 0);
            const QRgb b = qts.pixel(x, 0);
            SCOPED_TRACE(testing::Message() << std::hex << c.light << " level " << std::dec
                                            << c.level << " pixel " << x);
            EXPECT_EQ(qAlpha(a), qAlpha(b));
            EXPECT_NEAR(qRed(a), qRed(b), 1);
            EXPECT_NEAR(qGreen(a), qGreen(b), 1);
            EXPECT_NEAR(qBlue(a), qBlue(b), 1);
        }
    }
}

TEST(DirtyRegion, KeysOnOneRowAreJoinedAndDistantOnesStayApart) {
    ensureApplication();
    const auto region = [](std::initializer_list<QRect> rects) {
        QRegion out;
        for (const QRect& r : rects) {
            out += r;
        }
        return out;
    };
    const struct {
        const char* what;
        QRegion dirty;
        QRegion painted;
    } cases[] = {
        {"a row of small keys", region({{51, 3, 18, 18}, {91, 3, 18, 18}, {131, 3, 18, 18}}),
         region({{51, 3, 98, 18}})},
        {"keys at both ends of a wide picture", region({{3, 66, 18, 18}, {419, 66, 18, 18}}),
         region({{3, 66, 18, 18}, {419, 66, 18, 18}})},
        {"tall rectangles whose gap costs too much", region({{0, 0, 10, 300}, {20, 0, 10, 300}}),
         region({{0, 0, 10, 300}, {20, 0, 10, 300}})},
        {"rectangles whose rows overlap in part are joined where they share rows",
         region({{0, 0, 10, 10}, {20, 5, 10, 10}}),
         region({{0, 0, 10, 10}, {20, 5, 10, 10}, {10, 5, 10, 5}})},
        {"nothing", QRegion(), QRegion()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRegion painted = DirtyRegionToPaint(c.dirty);
        EXPECT_EQ(painted, c.painted);
        // Nothing invalidated is ever left out.
        EXPECT_TRUE((c.dirty - painted).isEmpty());
    }
}

} // namespace
} // namespace quellix::dui::qt
