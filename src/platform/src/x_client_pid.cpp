#include "x_client_pid.h"

#include <dlfcn.h>

namespace quellix::platform {

namespace {
// XRES_CLIENT_ID_PID_MASK: ask for the client's process id.
constexpr unsigned int kPidMask = 1u << 1;
} // namespace

XClientPid::XClientPid(void* display) : display_(display) {
    library_ = ::dlopen("libXRes.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        why_ = "libXRes is not installed";
        return;
    }
    auto queryExtension = reinterpret_cast<QueryExtension>(::dlsym(library_, "XResQueryExtension"));
    auto queryVersion = reinterpret_cast<QueryVersion>(::dlsym(library_, "XResQueryVersion"));
    auto queryClientIds = reinterpret_cast<QueryClientIds>(::dlsym(library_, "XResQueryClientIds"));
    getClientPid_ = reinterpret_cast<GetClientPid>(::dlsym(library_, "XResGetClientPid"));
    destroy_ = reinterpret_cast<ClientIdsDestroy>(::dlsym(library_, "XResClientIdsDestroy"));
    if (queryExtension == nullptr || queryVersion == nullptr || queryClientIds == nullptr ||
        getClientPid_ == nullptr || destroy_ == nullptr) {
        why_ = "libXRes is too old (no client ids)";
        return;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!queryExtension(display_, &eventBase, &errorBase)) {
        why_ = "the X server has no X-Resource extension";
        return;
    }
    // Client ids came with version 1.2.
    if (!queryVersion(display_, &major, &minor) || major < 1 || (major == 1 && minor < 2)) {
        why_ = "the X server's X-Resource extension is older than 1.2";
        return;
    }
    queryClientIds_ = queryClientIds;
}

XClientPid::~XClientPid() {
    if (library_ != nullptr) {
        ::dlclose(library_);
    }
}

unsigned long XClientPid::pidOf(unsigned long window) {
    if (!usable() || window == 0) {
        return 0;
    }
    // Any resource id names the client that owns it.
    ClientIdQuery query{window, kPidMask};
    long count = 0;
    ClientIdValue* ids = nullptr;
    if (queryClientIds_(display_, 1, &query, &count, &ids) != 0 || ids == nullptr) {
        return 0;
    }
    unsigned long pid = 0;
    for (long i = 0; i < count && pid == 0; ++i) {
        if (ids[i].query.mask & kPidMask) {
            const int found = getClientPid_(&ids[i]);
            pid = found > 0 ? static_cast<unsigned long>(found) : 0;
        }
    }
    destroy_(count, ids);
    return pid;
}

} // namespace quellix::platform
