#include "x11_keyboard.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>

#include <xcb/xcb.h>
// The XKB header names a field "explicit", a C++ keyword.
#define explicit explicit_field
#include <xcb/xkb.h>
#undef explicit

namespace quellix::dui::qt {

namespace {

xcb_connection_t* qtConnection() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Changes the per-client flags in `change` to `value`; the flags after the
// change, or nothing when the server did not answer.
bool perClientFlags(xcb_connection_t* connection, std::uint32_t change, std::uint32_t value,
                    std::uint32_t& after) {
    // Qt enabled XKB on its connection when it started.
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, change, value, 0, 0, 0),
        nullptr);
    if (reply == nullptr) {
        return false;
    }
    after = reply->value;
    std::free(reply);
    return true;
}

} // namespace

bool SetDetectableKeyRepeat(bool on) {
    xcb_connection_t* connection = qtConnection();
    constexpr std::uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    std::uint32_t flags = 0;
    if (connection == nullptr || !perClientFlags(connection, 0, 0, flags)) {
        return false;
    }
    const bool before = (flags & kFlag) != 0;
    if (before != on) {
        std::uint32_t ignored = 0;
        perClientFlags(connection, kFlag, on ? kFlag : 0, ignored);
    }
    return before;
}

void FlushX11Requests() {
    if (xcb_connection_t* connection = qtConnection()) {
        xcb_flush(connection);
    }
}

} // namespace quellix::dui::qt
