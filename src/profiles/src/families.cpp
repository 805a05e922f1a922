#include "quellix/profiles/families.h"

namespace quellix::profiles {

namespace {

constexpr std::array<FamilyInfo, kFamilyCount> kFamilies = {{
    {"mouse-pad lighting", "mpProfile.ini", ".led", ".led", 64, ProfileKind::MousePad},
    {"keyboard lighting", "kbProfile.ini", ".led", ".led", 1958, ProfileKind::Keyboard},
    {"keyboard keys", "kbProfile.ini", ".pro", ".PRO", 512, ProfileKind::Keyboard},
    {"mouse device", "msProfile.ini", ".config", ".config", 576, ProfileKind::Mouse},
    {"mouse lighting", "msProfile.ini", ".led", ".led", 64, ProfileKind::Mouse},
    {"mouse keys", "msProfile.ini", ".pro", ".PRO", 512, ProfileKind::Mouse},
}};

// Per family; the keyboard families by variant.
constexpr std::string_view kDefaults[kFamilyCount][3] = {
    {"mpdengdefault.led", "mpdengdefault.led", "mpdengdefault.led"},
    {"kbdengdefault.led", "kb15dengdefault.led", "kb16dengdefault.led"},
    {"kbkeydefault.pro", "kbkey15default.pro", "kbkey16default.pro"},
    {"msdevicedefault.config", "msdevicedefault.config", "msdevicedefault.config"},
    {"msdengdefault.led", "msdengdefault.led", "msdengdefault.led"},
    {"mskeydefault.pro", "mskeydefault.pro", "mskeydefault.pro"},
};

} // namespace

const FamilyInfo& familyInfo(Family family) {
    return kFamilies[static_cast<std::size_t>(family)];
}

std::string_view defaultFileName(Family family, int keyboardVariant) {
    const int v = keyboardVariant >= 0 && keyboardVariant < 3 ? keyboardVariant : 0;
    return kDefaults[static_cast<std::size_t>(family)][v];
}

} // namespace quellix::profiles
