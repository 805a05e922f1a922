#include "qt_canvas.h"

#include "font_choice.h"

#include <QTextDocument>
#include <algorithm>

namespace quellix::dui::qt {

namespace {

QRectF toQRectF(const Box& box) {
    return QRectF(box.x, box.y, box.width, box.height);
}

// The canvas counts degrees clockwise from three o'clock with y down; Qt
// counts them counter-clockwise in 1/16 degree.
int qtAngle(double degrees) {
    return int(-degrees * 16);
}

Qt::Alignment alignmentOf(unsigned style) {
    Qt::Alignment align = Qt::AlignLeft;
    if (style & kTextCenter) {
        align = Qt::AlignHCenter;
    } else if (style & kTextRight) {
        align = Qt::AlignRight;
    }
    return align | ((style & kTextVCenter) ? Qt::AlignVCenter : Qt::AlignTop);
}

} // namespace

namespace {

// x * a + y * b for each of the four bytes of two premultiplied pixels,
// divided by 255 (a + b <= 255), two bytes at a time.
std::uint32_t interpolate255(std::uint32_t x, std::uint32_t a, std::uint32_t y, std::uint32_t b) {
    std::uint32_t low = (x & 0xFF00FF) * a + (y & 0xFF00FF) * b;
    low = ((low + ((low >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t high = ((x >> 8) & 0xFF00FF) * a + ((y >> 8) & 0xFF00FF) * b;
    high = (high + ((high >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return high | low;
}

} // namespace

QImage Tinted(const QImage& picture, std::uint32_t rgb, int level) {
    // The light laid over the picture where it is opaque (source-atop): each
    // pixel keeps its alpha and moves towards the light's colour by
    // `level`/255, in premultiplied terms, as Qt composes it.
    const std::uint32_t strength = std::uint32_t(std::clamp(level, 0, 255));
    const std::uint32_t light = interpolate255(0xFF000000 | rgb, strength, 0, 0);
    const int width = picture.width();
    const int height = picture.height();
    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = from[x];
            to[x] = interpolate255(light, pixel >> 24, pixel, 255 - strength);
        }
    }
    return out;
}

QColor ToQColor(DWORD argb) {
    return QColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
}

QRect ToQRect(const RECT& rc) {
    return QRect(rc.left, rc.top, rc.width(), rc.height());
}
QRect ToQRect(const Rect& rc) {
    return QRect(rc.left, rc.top, rc.width(), rc.height());
}

QtCanvas::QtCanvas(QPainter& painter, ImageCache& images, FontOf fonts)
    : painter_(painter), images_(images), fonts_(std::move(fonts)) {}

void QtCanvas::setAntialias(bool on) {
    painter_.setRenderHint(QPainter::Antialiasing, on);
}

void QtCanvas::fillRect(const Rect& rect, Argb colour) {
    painter_.fillRect(ToQRect(rect), ToQColor(colour));
}

void QtCanvas::drawRect(const Rect& rect, Argb colour, int width) {
    painter_.save();
    painter_.setPen(QPen(ToQColor(colour), width));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
    painter_.restore();
}

void QtCanvas::drawLine(int x1, int y1, int x2, int y2, Argb colour, int width) {
    painter_.save();
    painter_.setPen(QPen(ToQColor(colour), width));
    painter_.drawLine(x1, y1, x2, y2);
    painter_.restore();
}

void QtCanvas::fillEllipse(const Box& box, Argb colour) {
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(colour));
    painter_.drawEllipse(toQRectF(box));
    painter_.restore();
}

void QtCanvas::fillPie(const Box& box, double startDegrees, double sweepDegrees, Argb colour) {
    painter_.save();
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(colour));
    painter_.drawPie(toQRectF(box), qtAngle(startDegrees), qtAngle(sweepDegrees));
    painter_.restore();
}

void QtCanvas::drawArc(const Box& box, double startDegrees, double sweepDegrees, Argb colour,
                       int width) {
    painter_.save();
    painter_.setPen(QPen(ToQColor(colour), width));
    painter_.drawArc(toQRectF(box), qtAngle(startDegrees), qtAngle(sweepDegrees));
    painter_.restore();
}

bool QtCanvas::drawImage(const std::string& image, const Rect& dest, const Rect& clip,
                         const ImageTint& tint) {
    if (dest.empty() || clip.empty()) {
        // Nothing of it is visible: not a failure of the picture.
        return !image.empty();
    }
    painter_.save();
    painter_.setClipRect(ToQRect(clip), Qt::IntersectClip);
    bool drawn = false;
    if (!tint.enabled) {
        drawn = images_.Draw(painter_, image, ToQRect(dest));
    } else {
        // A lit key: the picture coloured with the light, as strong as its level.
        const QRect target = ToQRect(dest);
        const QImage& picture = images_.Drawn(image, target.size());
        drawn = !picture.isNull();
        if (drawn) {
            painter_.drawImage(target.topLeft(), Tinted(picture, tint.colour, tint.level));
        }
    }
    painter_.restore();
    return drawn;
}

void QtCanvas::drawText(const Rect& rect, const std::string& text, Argb colour, int font,
                        unsigned style, bool html) {
    painter_.save();
    painter_.setFont(fonts_(font));
    painter_.setPen(ToQColor(colour));
    const QRect box = ToQRect(rect);
    if (html) {
        QTextDocument doc;
        doc.setDefaultFont(painter_.font());
        doc.setHtml(QString::fromStdString(text));
        AuditDrawnText(painter_.font(), doc.toPlainText());
        painter_.translate(box.topLeft());
        doc.drawContents(&painter_, QRectF(0, 0, box.width(), box.height()));
    } else {
        int flags = int(alignmentOf(style));
        if (!(style & kTextSingleLine)) {
            flags |= Qt::TextWordWrap;
        }
        AuditDrawnText(painter_.font(), QString::fromStdString(text));
        painter_.drawText(box, flags, QString::fromStdString(text));
    }
    painter_.restore();
}

} // namespace quellix::dui::qt
