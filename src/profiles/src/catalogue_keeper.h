#pragma once
// The last contents of each catalogue file this process has seen.
//
// A catalogue that disappears while the program runs (the user deleted the
// data folder) is written again from them before it is next used: the
// lists still show those profiles, and a save must go to the selected
// profile's file, not to one named after the absent-value default ("0.led").

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::profiles {

// What `file` holds now: read or just written.
void rememberCatalogue(const std::filesystem::path& file, std::string_view bytes);
// What it held when last seen; nothing when never seen (a first run makes it).
std::optional<std::string> rememberedCatalogue(const std::filesystem::path& file);

} // namespace quellix::profiles
