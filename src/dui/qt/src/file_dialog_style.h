#pragma once
// The look of Qt's own file dialog (shown where the desktop has no dialog
// of its own, as under a bare window manager): the program's dark colours
// instead of the light default over the dark window.  A desktop's own
// dialog (a portal, the platform theme's) keeps the desktop's look.

class QFileDialog;

namespace quellix::dui::qt {

void StyleLikeTheProgram(QFileDialog& dialog);

} // namespace quellix::dui::qt
