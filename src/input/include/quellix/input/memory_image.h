#pragma once
// The images the device plays macros and pointer patterns from.
//
// Little endian: magic AA 55, total size S, block count N, ten reserved
// bytes, N offsets from the image's start, then the blocks without gaps;
// a block is its action count, two reserved bytes and 4 bytes per action
// (delay low, delay high, code, value).  S = 16 + 6N + 4 x all actions.

#include "quellix/device/device_session.h"
#include "quellix/input/macro_library.h"
#include "quellix/platform/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quellix::input {

using MemoryImage = std::vector<std::uint8_t>;

inline constexpr std::size_t kImageHeaderBytes = 16;
inline constexpr std::size_t kCapacityUnit = 128;
// Patterns never take more than this, whatever the device reports.
inline constexpr std::size_t kPatternImageLimit = 3072;

std::size_t imageSize(std::span<const std::size_t> actionCounts);

// How many 4-byte actions must go for an image of `size` bytes to fit
// `capacity`: (size - capacity) / 4 + 1 (0 when it fits).
std::size_t actionsToRemove(std::size_t size, std::size_t capacity);

// The device's memory for macros or patterns, from its information block
// (byte 6 or 7, units of 128 bytes).  nullopt for a block never read (all
// zero): not the same as a device without memory.
std::optional<std::size_t> macroCapacity(const device::DeviceInfoBlock& info);
std::optional<std::size_t> patternCapacity(const device::DeviceInfoBlock& info);

// One block per macro or pattern, each action already in device bytes.
using ImageBlock = std::vector<std::array<std::uint8_t, 4>>;

// TooLarge (naming the size, the capacity and how many actions to remove)
// when the image would not fit `capacity`; BadArgument for an image beyond
// the 16-bit size field.
Outcome<MemoryImage> buildMemoryImage(std::span<const ImageBlock> blocks, std::size_t capacity);

// A file's actions as a block: BadFile naming `what` and the line that does
// not parse (nothing is guessed for it).
Outcome<ImageBlock> blockOf(const MacroFile& file, std::string_view what);

// The library's image from the files on disk (unsaved edits are not in
// it).  nullopt-like empty image when the library has no macros: the
// caller sends nothing then.
Outcome<MemoryImage> macroImage(const MacroLibrary& library, std::size_t capacity);
// The four patterns' image (mouse); at most min(capacity, 3072) bytes.
Outcome<MemoryImage> patternImage(const MacroLibrary& library, std::size_t capacity);

} // namespace quellix::input
