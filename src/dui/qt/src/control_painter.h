#pragma once
// Paints a window's control tree with QPainter: colours, gradients,
// images, borders and texts as the layout's attributes give them, the
// states of buttons, options, lists and sliders, the colour palette, and
// the custom controls through their canvas.

#include <QFont>
#include <QPainter>
#include <QRegion>
#include <vector>

#include "image_cache.h"
#include "quellix/dui/controls.h"
#include "quellix/dui/list.h"
#include "quellix/dui/paint_manager.h"

namespace quellix::dui::qt {

// The text colour used where a layout gives none (a dark skin's light grey).
inline constexpr DWORD kFallbackTextColor = 0xFFD0D4DC;
inline constexpr DWORD kAccentColor = 0xFF0199CB;

QFont FontFor(const CPaintManagerUI& manager, int id);

class ControlPainter {
public:
    ControlPainter(QPainter& painter, ImageCache& images, const CPaintManagerUI& manager);

    // A control to paint with the part of the window it may paint in: its
    // own rectangle cut by those of the containers around it.
    struct Item {
        CControlUI* control;
        QRect rect;
        QRect clip;
    };

    // The controls that meet `dirty`, in painting order (a container
    // before what it holds), from one walk of the tree.
    static std::vector<Item> ControlsToPaint(CControlUI& root, const QRegion& dirty);

    // Paints the controls that meet `dirty`: the tree is walked once for
    // the whole region, then each of its rectangles is painted with the
    // controls that meet it under a plain rectangular clip.  The previews
    // invalidate many small keys scattered over a picture: one clip of all
    // of them would make every picture drawn under it a long list of spans
    // (which Qt then splits over its thread pool), and their bounding box
    // would redraw everything between them.
    void PaintTree(CControlUI& root, const QRegion& dirty);

private:
    void PaintItem(const Item& item, const QRect& area);
    void PaintBody(CControlUI& control, const QRect& rect);
    void PaintBackground(CControlUI& control, DWORD overrideColor = 0);
    void PaintBorder(CControlUI& control);
    void PaintLabelText(CLabelUI& label, DWORD color, const QRect& box);
    bool PaintImage(const CDuiString& image, const QRect& rect);
    void PaintButton(CButtonUI& button);
    void PaintProgress(CProgressUI& progress);
    void PaintCombo(CComboUI& combo);
    void PaintPalette(CColorPaletteUI& palette);
    void PaintListElement(CControlUI& element, bool selected);
    void PaintCustom(CControlUI& control, const QRect& dirty);

    QPainter& painter_;
    ImageCache& images_;
    const CPaintManagerUI& manager_;
};

} // namespace quellix::dui::qt
