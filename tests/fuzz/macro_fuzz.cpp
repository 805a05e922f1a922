// Any bytes given as a macro file and as a macro catalogue: the readers keep
// their bounds, every action either parses or is refused, what parses
// survives a write and read back, and the image built from it has the
// layout and size it promises or is refused.
#include "fuzz_check.h"
#include "quellix/input/macro_library.h"
#include "quellix/input/memory_image.h"

#include <cstdint>
#include <string>

using quellix::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quellix::input;
    const std::string bytes = quellix::fuzz::inputText(data, size);

    for (auto kind : {quellix::device::DeviceKind::Mouse, quellix::device::DeviceKind::Keyboard}) {
        const MacroCatalogue catalogue = decodeMacroCatalogue(bytes, kind);
        require(catalogue.macros.size() <= static_cast<std::size_t>(kMaxMacros));
        require(catalogue.patterns.size() <= static_cast<std::size_t>(kPatternCount));
        if (kind == quellix::device::DeviceKind::Keyboard) {
            require(catalogue.patterns.empty());
        }
    }

    const auto file = decodeMacroFile(bytes, kMaxPatternActions);
    if (!file.ok()) {
        return 0;
    }
    require(file->actions.size() <= kMaxPatternActions);
    ImageBlock block;
    for (const std::string& line : file->actions) {
        const auto action = parseMacroAction(line);
        if (!action.ok()) {
            continue;
        }
        const auto again = parseMacroAction(formatMacroAction(*action));
        require(again.ok() && *again == *action);
        block.push_back(action->deviceBytes());
    }
    const std::vector<ImageBlock> blocks = {block, {}};
    const std::size_t capacity = size % 4096;
    const auto image = buildMemoryImage(blocks, capacity);
    const std::size_t expected = imageSize(std::vector<std::size_t>{block.size(), 0});
    if (!image.ok()) {
        require(expected > capacity);
        require(actionsToRemove(expected, capacity) > 0);
        return 0;
    }
    require(image->size() == expected && expected <= capacity);
    require((*image)[0] == 0xAA && (*image)[1] == 0x55);
    require(((*image)[2] | (*image)[3] << 8) == static_cast<int>(expected));
    return 0;
}
