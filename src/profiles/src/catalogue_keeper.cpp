#include "catalogue_keeper.h"

#include <map>
#include <mutex>

namespace quellix::profiles {

namespace {

// Stores of every thread (a save on a detection worker reads the
// catalogue too) share it.
struct Memory {
    std::mutex mutex;
    std::map<std::filesystem::path, std::string> contents;
};

Memory& memory() {
    static Memory instance;
    return instance;
}

} // namespace

void rememberCatalogue(const std::filesystem::path& file, std::string_view bytes) {
    Memory& kept = memory();
    std::lock_guard lock(kept.mutex);
    kept.contents[file] = std::string(bytes);
}

std::optional<std::string> rememberedCatalogue(const std::filesystem::path& file) {
    Memory& kept = memory();
    std::lock_guard lock(kept.mutex);
    const auto found = kept.contents.find(file);
    if (found == kept.contents.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace quellix::profiles
