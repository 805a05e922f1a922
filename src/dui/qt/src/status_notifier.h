#pragma once
// Whether the desktop's tray speaks StatusNotifierItem: a watcher on the
// session bus with a host registered (KDE Plasma, GNOME with the
// AppIndicator extension, waybar, ...).  Such a tray draws an item's menu
// itself, and Qt makes its tray icons StatusNotifierItems there; elsewhere
// (an XEmbed tray such as trayer or stalonetray) the program draws it.

namespace quellix::dui::qt {

bool StatusNotifierHostPresent();

} // namespace quellix::dui::qt
