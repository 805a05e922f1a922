#include "file_choice.h"

#include "quellix/dui/file_dialog.h"

#include <string>

namespace quellix::input::pages {

std::optional<std::filesystem::path> chooseFile(dui::HWND owner, bool save,
                                                std::string_view extension,
                                                const std::filesystem::path& startDir) {
    const std::string bare(extension);
    const std::string filter = "(*." + bare + ") | *." + bare + " ||";
    dui::FileDialogRequest request = dui::MakeFileDialogRequest(
        save, filter, bare, "*." + bare,
        save ? dui::OFN_OVERWRITEPROMPT | dui::OFN_HIDEREADONLY : dui::OFN_FILEMUSTEXIST, owner);
    request.initialDirectory = startDir.string();
    const auto chosen = dui::ShowFileDialog(request);
    if (!chosen) {
        return std::nullopt;
    }
    return std::filesystem::path(*chosen);
}

} // namespace quellix::input::pages
