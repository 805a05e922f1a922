// Any text as a layout or a language file (a skin folder the user points
// --skin at, language files edited by hand): the builder either builds a
// tree or fails with the reasons, never crashes or hangs; a language text
// either replaces the texts or keeps the old ones and says why.
#include "fuzz_check.h"
#include "quellix/dui/builder.h"
#include "quellix/dui/control.h"
#include "quellix/dui/headless.h"
#include "quellix/dui/paint_manager.h"
#include "quellix/dui/resource_manager.h"
#include "quellix/dui/toolkit.h"

#include <cstdint>
#include <memory>
#include <string>

using namespace quellix::dui;
using quellix::fuzz::require;

namespace {

struct Rig {
    HeadlessBackend backend;
    Toolkit toolkit{backend};
};

Rig& rig() {
    static Rig instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Rig& r = rig();
    const std::string text = quellix::fuzz::inputText(data, size);

    // As a layout (the builder takes text that starts with '<').
    {
        CDialogBuilder builder;
        CPaintManagerUI manager;
        std::unique_ptr<CControlUI> root(builder.Create("<" + text, {}, nullptr, &manager));
        require(root != nullptr || !builder.GetErrors().empty());
        if (root) {
            root->SetPos({0, 0, 800, 572});
        }
    }

    // As a language file.
    CResourceManager& resources = r.toolkit.resources();
    const std::size_t before = resources.GetTextCount();
    if (!resources.LoadLanguageText(text, "fuzz.xml"))
        require(resources.GetTextCount() == before && !resources.GetLastError().empty());
    return 0;
}
