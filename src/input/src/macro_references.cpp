#include "quellix/input/macro_references.h"

#include "quellix/profiles/catalogue.h"
#include "quellix/profiles/families.h"
#include "quellix/profiles/profile_file.h"

#include <algorithm>
#include <set>
#include <vector>

namespace quellix::input {

std::size_t editableSlots(device::DeviceKind kind) {
    return kind == device::DeviceKind::Mouse ? kMouseSlots : kSlotsPerBlock;
}

bool referencesMacro(const KeyBlock& page, std::size_t slots, int index) {
    for (std::size_t s = 0; s < std::min(slots, kSlotsPerBlock); ++s) {
        const KeyAssignment a = *slotOf(page, s);
        if (isMacro(a) && a.p1 == index) {
            return true;
        }
    }
    return false;
}

bool fixMacroReferences(KeyBlock& page, const KeyBlock& defaults, std::size_t slots, int removed) {
    bool changed = false;
    for (std::size_t s = 0; s < std::min(slots, kSlotsPerBlock); ++s) {
        KeyAssignment a = *slotOf(page, s);
        if (!isMacro(a) || a.p1 < removed) {
            continue;
        }
        if (a.p1 == removed) {
            a = *slotOf(defaults, s);
        } else {
            --a.p1;
        }
        setSlot(page, s, a);
        changed = true;
    }
    return changed;
}

namespace {

std::vector<profiles::Family> keyFamilies(device::DeviceKind kind) {
    if (kind == device::DeviceKind::Mouse) {
        return {profiles::Family::MouseKeys, profiles::Family::MouseDevice};
    }
    return {profiles::Family::KeyboardKeys};
}

// Runs `visit` on the key table of every key profile file of the kind
// that can be read, each file once (a file two catalogue entries name
// would otherwise be fixed twice).  `visit` returns whether it changed the
// table; a changed table is written back, and the first failure of those
// writes is returned after all were tried.
template <class Visit>
Result forEachKeyProfile(device::DeviceKind kind, const std::filesystem::path& directory,
                         Visit visit) {
    FirstFailure failure;
    std::set<std::filesystem::path> seen;
    for (profiles::Family family : keyFamilies(kind)) {
        const auto& info = profiles::familyInfo(family);
        const profiles::Catalogue catalogue(family, directory);
        const profiles::CatalogueView view = catalogue.read();
        for (int position = 0; position < view.count; ++position) {
            const auto path = profiles::loadPath(family, directory, position);
            if (path.empty() || !seen.insert(path).second) {
                continue;
            }
            std::vector<std::uint8_t> payload(info.payloadBytes, 0);
            if (!profiles::readProfileFile(path, profiles::ReadMode::Exact, info.kind, payload)
                     .ok()) {
                continue;
            }
            // Every key family's payload starts with its key table.
            KeyBlock page{};
            std::copy_n(payload.begin(), page.size(), page.begin());
            if (!visit(page)) {
                continue;
            }
            std::copy(page.begin(), page.end(), payload.begin());
            failure.note(profiles::writeProfileFile(path, info.kind, payload));
        }
    }
    return failure.take();
}

} // namespace

bool profilesReferenceMacro(device::DeviceKind kind, const std::filesystem::path& directory,
                            int index) {
    bool found = false;
    ignoreResult(forEachKeyProfile(kind, directory, [&](KeyBlock& page) {
        found = found || referencesMacro(page, editableSlots(kind), index);
        return false;
    }));
    return found;
}

Result fixMacroReferencesInProfiles(device::DeviceKind kind, const std::filesystem::path& directory,
                                    const KeyBlock& defaults, int removed) {
    return forEachKeyProfile(kind, directory, [&](KeyBlock& page) {
        return fixMacroReferences(page, defaults, editableSlots(kind), removed);
    });
}

} // namespace quellix::input
