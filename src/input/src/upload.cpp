#include "quellix/input/upload.h"

#include "quellix/input/key_tables.h"

#include <mutex>

namespace quellix::input {

namespace {

Result notRead() {
    return Result::failure(Status::NotConnected,
                           "the device's memory sizes are known only once it has been read");
}

// A key that plays a macro or pattern the device will not have.
Result checkReferences(const KeyBlock& page, std::size_t slots, const MacroLibrary& library) {
    for (std::size_t s = 0; s < std::min(slots, kSlotsPerBlock); ++s) {
        const KeyAssignment a = *slotOf(page, s);
        if (isMacro(a) && a.p1 >= library.count()) {
            return Result::failure(Status::BadArgument,
                                   "key slot " + std::to_string(s) + " plays macro " +
                                       std::to_string(a.p1 + 1) + ", the library has " +
                                       std::to_string(library.count()));
        }
        if (library.kind() == device::DeviceKind::Mouse && a.type == fn::kPattern &&
            a.p1 >= library.catalogue().patterns.size()) {
            return Result::failure(Status::BadArgument,
                                   "key slot " + std::to_string(s) + " plays pattern " +
                                       std::to_string(a.p1 + 1) + ", which does not exist");
        }
    }
    return Result::success();
}

} // namespace

Outcome<UploadPlan> planUpload(const MacroLibrary& library, const device::DeviceInfoBlock& info,
                               const KeySource& keys, PlanRefusal* refusal) {
    const bool mouse = library.kind() == device::DeviceKind::Mouse;
    UploadPlan plan;
    plan.kind = library.kind();
    plan.page = keys.page;
    if (keys.pages == nullptr || keys.page >= kKeyPages) {
        return Result::failure(Status::BadArgument, "no key page to send");
    }
    const KeyBlock& page = (*keys.pages)[keys.page];
    const std::size_t slots = mouse ? kMouseSlots : keys.keyCount;
    if (Result checked = checkReferences(page, slots, library); !checked.ok()) {
        return checked;
    }
    const auto macroRoom = macroCapacity(info);
    const auto patternRoom = patternCapacity(info);
    if (!macroRoom || !patternRoom) {
        return notRead();
    }
    if (mouse) {
        Outcome<MemoryImage> patterns = patternImage(library, *patternRoom);
        if (!patterns.ok()) {
            return patterns.result();
        }
        plan.patternImage = std::move(*patterns);
    }
    Outcome<MemoryImage> macros = macroImage(library, *macroRoom);
    if (!macros.ok()) {
        if (refusal != nullptr && macros.result() == Status::TooLarge) {
            std::vector<std::size_t> counts;
            for (int i = 0; i < library.count(); ++i) {
                const auto file = library.readMacro(i);
                counts.push_back(file.ok() ? file->actions.size() : 0);
            }
            refusal->actionsToRemove = actionsToRemove(imageSize(counts), *macroRoom);
        }
        return macros.result();
    }
    plan.macroImage = std::move(*macros);
    plan.keyPage = mouse ? mouseKeyPageWrite(*keys.pages, keys.page) : page;
    return plan;
}

Outcome<MemoryImage> planPatternUpload(const MacroLibrary& library,
                                       const device::DeviceInfoBlock& info) {
    const auto room = patternCapacity(info);
    if (!room) {
        return notRead();
    }
    return patternImage(library, *room);
}

std::string_view stepName(UploadStep step) {
    switch (step) {
    case UploadStep::PatternImage:
        return "pointer patterns";
    case UploadStep::MacroImage:
        return "macros";
    case UploadStep::KeyPage:
        return "key page";
    }
    return "";
}

namespace {

// Commands 1, `write`, 2 under the session's lock; 2 follows whenever 1 was
// accepted, and the first failure is the result.
template <class Write> Result bracket(device::DeviceSession& session, Write write) {
    std::lock_guard hold(session.lock);
    if (Result begun = session.beginTransfer(); !begun.ok()) {
        return std::move(begun).context("beginning the transfer");
    }
    Result written = write();
    Result ended = session.endTransfer();
    if (!written.ok()) {
        return written;
    }
    return std::move(ended).context("ending the transfer");
}

} // namespace

Result runUpload(device::DeviceSession& session, const UploadPlan& plan,
                 const UploadProgress& progress) {
    auto step = [&](UploadStep which, auto write) {
        Result result = bracket(session, write)
                            .context(std::string("sending the ") + std::string(stepName(which)));
        if (progress) {
            progress(which, result);
        }
        return result;
    };
    if (!plan.patternImage.empty()) {
        if (Result r = step(UploadStep::PatternImage,
                            [&] { return session.writePointerImage(plan.patternImage); });
            !r.ok()) {
            return r;
        }
    }
    if (!plan.macroImage.empty()) {
        if (Result r = step(UploadStep::MacroImage,
                            [&] { return session.writeMacroImage(plan.macroImage); });
            !r.ok()) {
            return r;
        }
    }
    return step(UploadStep::KeyPage, [&] { return session.writeKeyPage(plan.page, plan.keyPage); });
}

Result runPatternUpload(device::DeviceSession& session, const MemoryImage& image) {
    return bracket(session, [&] { return session.writePointerImage(image); })
        .context("sending the " + std::string(stepName(UploadStep::PatternImage)));
}

} // namespace quellix::input
