#include "file_dialog_style.h"

#include <QFileDialog>
#include <QPalette>

namespace quellix::dui::qt {

namespace {

// The skin's colours (skin/tools/make_art.py): window, panel, edge, text,
// field, accent.
constexpr const char* kStyleSheet = R"(
QFileDialog, QFileDialog QWidget { background: #1B1E25; color: #E6E9EF; }
QFileDialog QLabel { background: transparent; }
QFileDialog QLineEdit, QFileDialog QComboBox, QFileDialog QListView, QFileDialog QTreeView {
    background: #111318; color: #E6E9EF; border: 1px solid #343A47; border-radius: 4px;
    selection-background-color: #0199CB; selection-color: #FFFFFF; }
QFileDialog QComboBox QAbstractItemView { background: #111318; }
QFileDialog QHeaderView::section { background: #20242C; color: #AEB6C6; border: none;
    border-right: 1px solid #343A47; padding: 4px; }
QFileDialog QPushButton { background: #2E3340; color: #E6E9EF; border: 1px solid #343A47;
    border-radius: 6px; padding: 5px 16px; }
QFileDialog QPushButton:hover { background: #394050; }
QFileDialog QPushButton:default { background: #0199CB; border-color: #0199CB; color: #FFFFFF; }
QFileDialog QPushButton:disabled, QFileDialog QPushButton:default:disabled {
    background: #252932; border-color: #2C313C; color: #5A6070; }
QFileDialog QToolButton { background: transparent; border: 1px solid transparent; border-radius: 4px; }
QFileDialog QToolButton:hover { background: #2E3340; border-color: #343A47; }
QFileDialog QScrollBar { background: #1B1E25; }
)";

} // namespace

void StyleLikeTheProgram(QFileDialog& dialog) {
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, QColor(0x1B, 0x1E, 0x25));
    palette.setColor(QPalette::WindowText, QColor(0xE6, 0xE9, 0xEF));
    palette.setColor(QPalette::Base, QColor(0x11, 0x13, 0x18));
    palette.setColor(QPalette::AlternateBase, QColor(0x20, 0x24, 0x2C));
    palette.setColor(QPalette::Text, QColor(0xE6, 0xE9, 0xEF));
    palette.setColor(QPalette::Button, QColor(0x2E, 0x33, 0x40));
    palette.setColor(QPalette::ButtonText, QColor(0xE6, 0xE9, 0xEF));
    palette.setColor(QPalette::Highlight, QColor(0x01, 0x99, 0xCB));
    palette.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    palette.setColor(QPalette::PlaceholderText, QColor(0x5A, 0x60, 0x70));
    dialog.setPalette(palette);
    dialog.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

} // namespace quellix::dui::qt
