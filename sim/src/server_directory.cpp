#include "server_directory.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quellix::sim {

namespace fs = std::filesystem;

ServerDirectory::ServerDirectory(fs::path requested, std::string_view tempPrefix) {
    if (requested.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        // Socket paths must fit in 108 bytes.
        if (base.size() > 60) {
            base = "/tmp";
        }
        std::string templ = base + "/" + std::string(tempPrefix) + "-XXXXXX";
        if (::mkdtemp(templ.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + templ);
        }
        path_ = templ;
        created_ = temporary_ = true;
        return;
    }
    path_ = std::move(requested);
    if (!fs::exists(path_)) {
        fs::create_directories(path_);
        created_ = true;
        if (::chmod(path_.c_str(), 0700) != 0) {
            throw std::system_error(errno, std::generic_category(), "chmod " + path_.native());
        }
        return;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        throw std::invalid_argument(path_.native() + " is not a directory");
    }
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        throw std::invalid_argument(path_.native() +
                                    " must be a directory of this user with mode 0700");
    }
}

ServerDirectory::~ServerDirectory() {
    std::error_code ignored;
    if (temporary_) {
        fs::remove_all(path_, ignored);
    } else if (created_) {
        fs::remove(path_, ignored); // only when we left it empty
    }
}

} // namespace quellix::sim
