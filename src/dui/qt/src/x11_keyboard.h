#pragma once
// Keyboard settings of Qt's own X connection, for a window that grabs the
// keyboard.  Nothing happens where Qt does not run on X11.

namespace quellix::dui::qt {

// Turns XKB's detectable auto-repeat on or off for the program's X
// connection.  With it on, a held key repeats as presses without the
// releases X otherwise sends between them, which Qt can tell from real
// releases only by looking ahead in its queue (and misses when the press
// has not arrived yet).  Returns the setting it had before.
bool SetDetectableKeyRepeat(bool on);

// Sends the requests Qt has queued on its X connection now: Qt sends some
// (the end of a keyboard grab) only with its next request.
void FlushX11Requests();

} // namespace quellix::dui::qt
