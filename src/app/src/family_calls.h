#pragma once
// The configuration calls of each profile family, looked up by family: the
// load of a catalogue position, the save into the selected profile, the
// reset to the factory default, and the key page write of the device the
// family's keys go to.  The device kind of a family is its profile kind
// (profiles::familyInfo).

#include "quellix/app/config_calls.h"
#include "quellix/profiles/families.h"

#include <cstdint>
#include <span>

namespace quellix::app {

struct FamilyCalls {
    // Loads the profile at a catalogue position; true when it was applied.
    bool (*load)(ConfigCalls& calls, int position);
    Result (ConfigCalls::*save)();
    Result (ConfigCalls::*reset)(std::span<const std::uint8_t> defaults);
    // The host's key block to the device as key page 0; null for a device
    // without keys.
    Result (ConfigCalls::*writeKeyPage)();
};

inline const FamilyCalls& familyCalls(profiles::Family family) {
    // The keyboard lighting and mouse device loads are also a connection's
    // (DeviceConfigCalls), which reports nothing back: taken as applied.
    static constexpr FamilyCalls kCalls[profiles::kFamilyCount] = {
        {[](ConfigCalls& c, int p) { return c.loadPadLightingAt(p); },
         &ConfigCalls::savePadLighting, &ConfigCalls::resetPadLighting, nullptr},
        {[](ConfigCalls& c, int p) {
             c.loadKeyboardLighting(p);
             return true;
         },
         &ConfigCalls::saveKeyboardLighting, &ConfigCalls::resetKeyboardLighting,
         &ConfigCalls::writeKeyboardKeyPage},
        {[](ConfigCalls& c, int p) { return c.loadKeyboardKeys(p); },
         &ConfigCalls::saveKeyboardKeys, &ConfigCalls::resetKeyboardKeys,
         &ConfigCalls::writeKeyboardKeyPage},
        {[](ConfigCalls& c, int p) {
             c.loadMouseDevice(p);
             return true;
         },
         &ConfigCalls::saveMouseDevice, &ConfigCalls::resetMouseDevice,
         &ConfigCalls::writeMouseKeyPage},
        {[](ConfigCalls& c, int p) { return c.loadMouseLighting(p); },
         &ConfigCalls::saveMouseLighting, &ConfigCalls::resetMouseLighting,
         &ConfigCalls::writeMouseKeyPage},
        {[](ConfigCalls& c, int p) { return c.loadMouseKeys(p); }, &ConfigCalls::saveMouseKeys,
         &ConfigCalls::resetMouseKeys, &ConfigCalls::writeMouseKeyPage},
    };
    return kCalls[static_cast<std::size_t>(family)];
}

} // namespace quellix::app
