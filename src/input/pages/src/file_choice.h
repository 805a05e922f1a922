#pragma once
// The open and save dialogs of the macro and pattern pages: one file type,
// starting in the data folder; a save asks before it replaces a file.

#include "quellix/dui/types.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace quellix::input::pages {

// `extension` without the dot ("mac", "cur").  nullopt when the user
// cancelled.
std::optional<std::filesystem::path> chooseFile(dui::HWND owner, bool save,
                                                std::string_view extension,
                                                const std::filesystem::path& startDir);

} // namespace quellix::input::pages
