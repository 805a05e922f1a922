#pragma once
// The directory a simulator serves in: control.sock and, for the socket
// transport, the interfaces' files.

#include <filesystem>
#include <string_view>

namespace quellix::sim {

class ServerDirectory {
public:
    // Empty `requested`: a fresh directory "<prefix>-XXXXXX" under $TMPDIR
    // (or /tmp), removed with what is left in it.  A missing directory is
    // created with mode 0700 and removed when left empty.  An existing one
    // must belong to the user and have no group or other permissions: its
    // permissions are the user's, not ours to change (std::invalid_argument).
    ServerDirectory(std::filesystem::path requested, std::string_view tempPrefix);
    ~ServerDirectory();
    ServerDirectory(const ServerDirectory&) = delete;
    ServerDirectory& operator=(const ServerDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool created_ = false;
    bool temporary_ = false;
};

} // namespace quellix::sim
