#include "arguments.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quellix::tools {

std::optional<device::DeviceKind> parseKind(std::string_view text) {
    if (const auto kind = device::kindFromWord(text)) {
        return kind;
    }
    return device::kindFromPrefix(text);
}

std::optional<std::uint32_t> parseNumber(std::string_view text, std::uint32_t max) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> parseNumberIn(std::string_view text, std::uint32_t min,
                                           std::uint32_t max) {
    const auto value = parseNumber(text, max);
    if (!value || *value < min) {
        return std::nullopt;
    }
    return value;
}

std::string badNumberMessage(std::string_view what, std::string_view text, std::uint32_t min,
                             std::uint32_t max) {
    if (min > max) {
        return "bad " + std::string(what) + " '" + std::string(text) + "' (no value fits)";
    }
    return "bad " + std::string(what) + " '" + std::string(text) + "' (" + std::to_string(min) +
           ".." + std::to_string(max) + ")";
}

std::string simulatorDirectoryProblem(const std::string& dir) {
    std::error_code error;
    const auto status = std::filesystem::status(dir, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "the simulator directory " + dir +
               " does not exist (pass the directory 'quellix-sim serve' printed)";
    }
    if (error) {
        return "the simulator directory " + dir + " cannot be used: " + error.message();
    }
    if (status.type() != std::filesystem::file_type::directory) {
        return dir + " is not a directory (pass the directory 'quellix-sim serve' printed)";
    }
    return {};
}

} // namespace quellix::tools
