#pragma once
// The process of an X client as the X server knows it: the X Resource
// extension (1.2 and later) gives the pid of each local client from the
// connection's own credentials.  Windows of programs that never set
// _NET_WM_PID (plain Xt programs such as xmessage, older toolkits) are found
// this way.  libXRes is loaded at run time, like libX11, so the program runs
// where it is not installed.

#include <string>

namespace quellix::platform {

class XClientPid {
public:
    // `display` is an open Xlib Display*; the caller serialises the calls on
    // it, and closes it before this object goes (closing the display runs
    // the library's close hook, so the library must still be loaded).
    explicit XClientPid(void* display);
    ~XClientPid();
    XClientPid(const XClientPid&) = delete;
    XClientPid& operator=(const XClientPid&) = delete;

    bool usable() const { return queryClientIds_ != nullptr; }
    // Why it cannot be used (library or extension missing).
    const std::string& whyUnusable() const { return why_; }

    // The pid of the client owning `window`; 0 when the server does not
    // know it (a client from another machine) or this is not usable.
    unsigned long pidOf(unsigned long window);

private:
    struct ClientIdQuery {
        unsigned long client;
        unsigned int mask;
    };
    struct ClientIdValue {
        ClientIdQuery query;
        long length;
        void* value;
    };
    using QueryExtension = int (*)(void*, int*, int*);
    using QueryVersion = int (*)(void*, int*, int*);
    using QueryClientIds = int (*)(void*, long, ClientIdQuery*, long*, ClientIdValue**);
    using GetClientPid = int (*)(ClientIdValue*);
    using ClientIdsDestroy = void (*)(long, ClientIdValue*);

    void* library_ = nullptr;
    void* display_;
    QueryClientIds queryClientIds_ = nullptr;
    GetClientPid getClientPid_ = nullptr;
    ClientIdsDestroy destroy_ = nullptr;
    std::string why_;
};

} // namespace quellix::platform
