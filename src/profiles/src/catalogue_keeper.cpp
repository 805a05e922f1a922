#include "catalogue_keeper.h"

#include "quellix/platform/atomic_file.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/ini.h"

#include <map>
#include <mutex>
#include <string>
#include <system_error>

namespace quellix::profiles {

namespace {

struct Memory {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> contents;
};

Memory& memory() {
    static Memory instance;
    return instance;
}

} // namespace

void keepCatalogue(const std::filesystem::path& file) {
    Memory& kept = memory();
    std::lock_guard lock(kept.mutex);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    if (status.type() != std::filesystem::file_type::not_found) {
        // There (or something in its place that the reads refuse): what it
        // holds now is what comes back if it goes.
        std::string bytes;
        if (platform::readWholeFile(file, platform::kProfileMaxFileBytes, bytes)) {
            kept.contents[file] = std::move(bytes);
        }
        return;
    }
    const auto remembered = kept.contents.find(file);
    if (remembered == kept.contents.end()) {
        return; // never seen: a first run makes it
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (const Result written = platform::replaceFileAtomically(file, remembered->second);
        !written) {
        platform::debugOutput(file.string() +
                              " is gone and cannot be written again: " + written.describe());
        return;
    }
    platform::debugOutput(file.string() + " was gone: written again with the profiles it held");
}

} // namespace quellix::profiles
