#include "quellix/input/key_assignment.h"

#include <algorithm>

namespace quellix::input {

bool isDeviceReserved(std::uint8_t type) {
    switch (type) {
    case 0x15:
    case 0x50:
    case 0x60:
    case 0xA0:
    case 0xB0:
    case 0xC0:
        return true;
    default:
        return false;
    }
}

std::optional<KeyAssignment> slotOf(const KeyBlock& block, std::size_t slot) {
    if (slot >= kSlotsPerBlock) {
        return std::nullopt;
    }
    const std::size_t at = slot * kSlotBytes;
    return KeyAssignment{block[at], block[at + 1], block[at + 2]};
}

bool setSlot(KeyBlock& block, std::size_t slot, const KeyAssignment& value) {
    if (slot >= kSlotsPerBlock) {
        return false;
    }
    const std::size_t at = slot * kSlotBytes;
    block[at] = value.type;
    block[at + 1] = value.p1;
    block[at + 2] = value.p2;
    return true;
}

namespace {

// Every slot 0x05 (a function no page writes) up to byte 509; the last two
// bytes 0.
KeyBlock filledDefaults() {
    KeyBlock block{};
    std::fill(block.begin(), block.end() - 2, std::uint8_t{0x05});
    return block;
}

} // namespace

const KeyBlock& builtInMouseDefaults() {
    static const KeyBlock table = [] {
        KeyBlock block = filledDefaults();
        const KeyAssignment buttons[] = {
            {fn::kMouseButton, 0x01, 0}, {fn::kMouseButton, 0x04, 0}, {fn::kMouseButton, 0x02, 0},
            {fn::kMouseButton, 0x10, 0}, {fn::kMouseButton, 0x08, 0}, {fn::kDpi, 3, 0},
        };
        for (std::size_t s = 0; s < std::size(buttons); ++s) {
            setSlot(block, s, buttons[s]);
        }
        return block;
    }();
    return table;
}

const KeyBlock& builtInKeyboardDefaults() {
    static const KeyBlock table = filledDefaults();
    return table;
}

KeyBlock mouseKeyPageWrite(const KeyPages& pages, std::size_t page) {
    KeyBlock out = pages.at(page);
    for (std::size_t next = page + 1; next < kKeyPages; ++next) {
        const std::size_t at = (next - page) * kMousePageBytes;
        if (at >= out.size()) {
            break;
        }
        const std::size_t n = std::min(kMousePageBytes, out.size() - at);
        std::copy_n(pages[next].begin(), n, out.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

} // namespace quellix::input
