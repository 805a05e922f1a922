#include "command.h"

#include <array>

namespace quellix::tools {

namespace {

constexpr std::array<CommandEntry, 10> kCommands = {{
    {"list", "", "every HID interface with its ids, usages, interface and collection", 0, 0,
     &runList},
    {"info", "<kind>", "the 33-byte device information block (commands 1, 3, 2)", 1, 1, &runInfo},
    {"read", "<kind> <offset> <length>", "device memory (command 5, bracketed by 1 and 2)", 3, 3,
     &runRead},
    {"keys", "<kind> <page> [--names]",
     "key page 0..4 (command 8, bracketed by 1 and 2); --names: each slot's function", 2, 3,
     &runKeys},
    {"image", "<kind>", "the device's configuration image, decoded (slots, DPI, variant)", 1, 1,
     &runImage},
    {"profile", "FILE", "a profile file decoded: kind, family by size, fields", 1, 1, &runProfile},
    {"descriptor", "FILE", "collections of a report descriptor (binary or hex text)", 1, 1,
     &runDescriptor},
    {"macros", "<kind>", "the macro library in the data folder: index, name, actions", 1, 1,
     &runMacros},
    {"macro-image", "<kind>", "the macro image a save to device would send, from the data folder",
     1, 1, &runMacroImage},
    {"upload", "<kind>",
     "save to device from the data folder: patterns (mouse), macros, key page 0", 1, 1,
     &runUploadKeys},
}};

} // namespace

std::span<const CommandEntry> commandTable() {
    return kCommands;
}

const CommandEntry* findCommand(std::string_view name) {
    for (const CommandEntry& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace quellix::tools
