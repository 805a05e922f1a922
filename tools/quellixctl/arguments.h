#pragma once
// Parsing of the values commands take on the command line.

#include "quellix/device/device_kind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quellix::tools {

// keyboard|mouse|pad, or the prefixes kb|ms|mp.
std::optional<device::DeviceKind> parseKind(std::string_view text);

// A decimal or 0x-prefixed hexadecimal number no larger than `max`.
std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint32_t max);
// The same within min..max.
std::optional<std::uint32_t> parseNumberIn(std::string_view text, std::uint32_t min,
                                           std::uint32_t max);
// "bad length '100000' (1..65536)": what was given and the values allowed.
std::string badNumberMessage(std::string_view what, std::string_view text, std::uint32_t min,
                             std::uint32_t max);

// Why `dir` cannot be a simulator directory (--sim, QUELLIX_SIM_DIR), naming
// it; empty when it can.
std::string simulatorDirectoryProblem(const std::string& dir);

} // namespace quellix::tools
