#pragma once
// The last contents of each catalogue file this process has seen.
//
// A catalogue that disappears while the program runs (the user deleted the
// data folder) is written again from them before it is next used: the
// lists still show those profiles, and a save must go to the selected
// profile's file, not to one named after the absent-value default ("0.led").

#include <filesystem>

namespace quellix::profiles {

// Before and after every use of `file`: remembers what it holds, or puts
// the remembered contents back (with its folder) when it is gone.
void keepCatalogue(const std::filesystem::path& file);

} // namespace quellix::profiles
