#include "quellix/input/memory_image.h"

#include <algorithm>
#include <numeric>

namespace quellix::input {

namespace {

constexpr std::size_t kBlockHeaderBytes = 4;
constexpr std::size_t kActionBytes = 4;
constexpr std::size_t kMaxImage = 0xFFFF;

void putU16(MemoryImage& image, std::size_t at, std::size_t value) {
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::optional<std::size_t> unitsAt(const device::DeviceInfoBlock& info, std::size_t at) {
    const bool read = std::any_of(info.begin(), info.end(), [](std::uint8_t b) { return b != 0; });
    if (!read) {
        return std::nullopt;
    }
    return info[at] * kCapacityUnit;
}

} // namespace

std::size_t imageSize(std::span<const std::size_t> actionCounts) {
    return kImageHeaderBytes +
           std::accumulate(actionCounts.begin(), actionCounts.end(), std::size_t{0},
                           [](std::size_t sum, std::size_t actions) {
                               return sum + 2 + kBlockHeaderBytes + kActionBytes * actions;
                           });
}

std::size_t actionsToRemove(std::size_t size, std::size_t capacity) {
    return size <= capacity ? 0 : (size - capacity) / kActionBytes + 1;
}

std::optional<std::size_t> macroCapacity(const device::DeviceInfoBlock& info) {
    return unitsAt(info, 6);
}

std::optional<std::size_t> patternCapacity(const device::DeviceInfoBlock& info) {
    return unitsAt(info, 7);
}

Outcome<MemoryImage> buildMemoryImage(std::span<const ImageBlock> blocks, std::size_t capacity) {
    std::vector<std::size_t> counts;
    for (const ImageBlock& block : blocks) {
        counts.push_back(block.size());
    }
    const std::size_t size = imageSize(counts);
    if (size > capacity) {
        const std::size_t remove = actionsToRemove(size, capacity);
        return Result::failure(Status::TooLarge,
                               std::to_string(size) + " bytes for " + std::to_string(capacity) +
                                   " bytes of memory: remove " + std::to_string(remove) +
                                   (remove == 1 ? " action" : " actions"));
    }
    if (size > kMaxImage) {
        return Result::failure(Status::BadArgument, "an image of " + std::to_string(size) +
                                                        " bytes cannot be described");
    }
    MemoryImage image(size, 0);
    image[0] = 0xAA;
    image[1] = 0x55;
    putU16(image, 2, size);
    putU16(image, 4, blocks.size());
    std::size_t at = kImageHeaderBytes + 2 * blocks.size();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        putU16(image, kImageHeaderBytes + 2 * i, at);
        putU16(image, at, blocks[i].size());
        std::size_t action = at + kBlockHeaderBytes;
        for (const auto& bytes : blocks[i]) {
            std::copy(bytes.begin(), bytes.end(),
                      image.begin() + static_cast<std::ptrdiff_t>(action));
            action += kActionBytes;
        }
        at = action;
    }
    return image;
}

Outcome<ImageBlock> blockOf(const MacroFile& file, std::string_view what) {
    ImageBlock block;
    block.reserve(file.actions.size());
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        const auto action = parseMacroAction(file.actions[i]);
        if (!action.ok()) {
            return Result(action.result())
                .context(std::string(what) + ", action " + std::to_string(i + 1));
        }
        block.push_back(action->deviceBytes());
    }
    return block;
}

namespace {

template <class Read>
Outcome<MemoryImage> imageOf(int count, Read read, std::string_view noun, std::size_t capacity) {
    std::vector<ImageBlock> blocks;
    for (int i = 0; i < count; ++i) {
        auto [file, what] = read(i);
        if (!file.ok()) {
            return Result(file.result()).context(what);
        }
        Outcome<ImageBlock> block = blockOf(*file, what);
        if (!block.ok()) {
            return block.result();
        }
        blocks.push_back(std::move(*block));
    }
    Outcome<MemoryImage> image = buildMemoryImage(blocks, capacity);
    if (!image.ok()) {
        return Result(image.result()).context(std::string(noun));
    }
    return image;
}

} // namespace

Outcome<MemoryImage> macroImage(const MacroLibrary& library, std::size_t capacity) {
    if (library.count() == 0) {
        return MemoryImage{};
    }
    return imageOf(
        library.count(),
        [&](int i) {
            return std::pair{library.readMacro(i),
                             "macro '" + library.names()[static_cast<std::size_t>(i)] + "'"};
        },
        "the macro image", capacity);
}

Outcome<MemoryImage> patternImage(const MacroLibrary& library, std::size_t capacity) {
    const int count = static_cast<int>(library.catalogue().patterns.size());
    if (count == 0) {
        return MemoryImage{};
    }
    return imageOf(
        count,
        [&](int i) {
            return std::pair{library.readPattern(i), "pattern " + std::to_string(i + 1)};
        },
        "the pattern image", std::min(capacity, kPatternImageLimit));
}

} // namespace quellix::input
