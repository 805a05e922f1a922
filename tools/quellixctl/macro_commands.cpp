// macros, macro-image and upload: the macro library in the data folder, the
// image a save to device would send, and the save to device itself.

#include "arguments.h"
#include "command.h"
#include "opened_session.h"

#include "quellix/config/mouse_config.h"
#include "quellix/input/macro_library.h"
#include "quellix/input/memory_image.h"
#include "quellix/input/upload.h"
#include "quellix/platform/paths.h"
#include "quellix/profiles/families.h"
#include "quellix/profiles/profile_file.h"

#include <optional>

namespace quellix::tools {

using device::DeviceKind;

namespace {

// Only the mouse and the keyboard have keys and macros.
std::optional<DeviceKind> keyKind(const std::string& text, CommandContext& context) {
    const auto kind = parseKind(text);
    if (!kind || *kind == DeviceKind::MousePad) {
        context.err << "quellixctl: '" << text
                    << "' has no keys or macros (keyboard or mouse, or kb, ms)\n";
        return std::nullopt;
    }
    return kind;
}

std::filesystem::path dataDir(DeviceKind kind) {
    return kind == DeviceKind::Mouse ? platform::mouseDir() : platform::keyboardDir();
}

// The kind named on the command line and its library from the data
// folder; nullopt with `exit` set (and the reason printed) when the kind is
// not one with macros or the catalogue cannot be read.
std::optional<input::MacroLibrary> libraryArgument(const std::string& text, CommandContext& context,
                                                   int& exit) {
    const auto kind = keyKind(text, context);
    if (!kind) {
        exit = kExitUsage;
        return std::nullopt;
    }
    input::MacroLibrary library(*kind, dataDir(*kind));
    if (const Result loaded = library.load(); !loaded.ok()) {
        context.err << "quellixctl: the macro library cannot be read: " << loaded.describe()
                    << '\n';
        exit = kExitFailure;
        return std::nullopt;
    }
    return library;
}

// The information block and, for the mouse, key pages 1..4 as the program
// holds them after reading the device: commands 1, 3, 8 ..., 2.  The
// keyboard's block length becomes 3 x its key count.
bool readDeviceState(OpenedSession& opened, DeviceKind kind, device::DeviceInfoBlock& info,
                     input::KeyPages& pages) {
    device::DeviceSession& session = opened.session();
    if (!opened.check(session.beginTransfer(), "command 1 (begin transfer)")) {
        return false;
    }
    bool ok = opened.check(session.readDeviceInfo(info), "command 3 (device info)");
    if (ok && kind == DeviceKind::Keyboard) {
        session.blockLength =
            static_cast<std::uint16_t>(std::min<std::size_t>(3u * info[5], device::kKeyBlockSize));
    }
    for (std::uint32_t page = 1; ok && kind == DeviceKind::Mouse && page < input::kKeyPages;
         ++page) {
        ok = opened.check(session.readKeyPage(page, pages[page]), "command 8 (read key page)");
    }
    const bool closed = opened.check(session.endTransfer(), "command 2 (end transfer)");
    return ok && closed;
}

// Key page 0 of the current key profile (the mouse's device profile, which a
// save to device writes, or the keyboard's key profile), else the factory
// default file.
Result currentKeyPage(DeviceKind kind, input::KeyBlock& page, std::ostream& out) {
    using profiles::Family;
    const Family family = kind == DeviceKind::Mouse ? Family::MouseDevice : Family::KeyboardKeys;
    const auto& info = profiles::familyInfo(family);
    std::vector<std::uint8_t> payload(info.payloadBytes, 0);
    const std::filesystem::path dir = dataDir(kind);
    std::filesystem::path path =
        profiles::loadPath(family, dir, profiles::selectedPosition(family, dir));
    Result read = path.empty() ? Result::failure(Status::BadFile, "no current profile")
                               : profiles::readProfileFile(path, profiles::ReadMode::Exact,
                                                           info.kind, payload);
    if (!read.ok()) {
        out << "no usable current " << info.name << " profile (" << read.describe()
            << "): the factory default is sent\n";
        path = platform::programData().defaultsDir / profiles::defaultFileName(family);
        read = profiles::readProfileFile(path, profiles::ReadMode::Lenient, info.kind, payload);
        if (!read.ok()) {
            return read;
        }
    }
    out << "key page 0 from " << path.string() << '\n';
    std::copy_n(payload.begin(), page.size(), page.begin());
    return Result::success();
}

} // namespace

int runMacros(CommandArgs args, CommandContext& context) {
    int exit = kExitOk;
    const auto library = libraryArgument(args[0], context, exit);
    if (!library) {
        return exit;
    }
    context.out << library->cataloguePath().string() << ": " << library->count() << " macros\n";
    for (int i = 0; i < library->count(); ++i) {
        const auto file = library->readMacro(i);
        context.out << i << "  " << library->names()[static_cast<std::size_t>(i)] << "  ";
        if (file.ok()) {
            context.out << file->actions.size() << " actions\n";
        } else {
            context.out << "unreadable: " << file.result().describe() << '\n';
        }
    }
    return kExitOk;
}

int runMacroImage(CommandArgs args, CommandContext& context) {
    int exit = kExitOk;
    const auto library = libraryArgument(args[0], context, exit);
    if (!library) {
        return exit;
    }
    const DeviceKind kind = library->kind();
    // The device's memory size when a device answers; otherwise the image
    // is shown unchecked.
    std::size_t capacity = 0xFFFF;
    {
        OpenedSession opened(kind, context);
        device::DeviceInfoBlock info{};
        input::KeyPages pages{};
        if (opened.isOpen() && readDeviceState(opened, kind, info, pages)) {
            capacity = input::macroCapacity(info).value_or(0);
        } else {
            context.err << "quellixctl: no device to ask for its memory size: the image is "
                           "not checked against it\n";
        }
    }
    const auto image = input::macroImage(*library, capacity);
    if (!image.ok()) {
        context.err << "quellixctl: refused: " << image.result().describe() << '\n';
        return kExitFailure;
    }
    if (image->empty()) {
        context.out << "no macros: nothing would be sent\n";
        return kExitOk;
    }
    printHexDump(context.out, *image, 0);
    return kExitOk;
}

int runUploadKeys(CommandArgs args, CommandContext& context) {
    int exit = kExitOk;
    const auto library = libraryArgument(args[0], context, exit);
    if (!library) {
        return exit;
    }
    const DeviceKind kind = library->kind();
    input::KeyPages pages{};
    if (const Result page = currentKeyPage(kind, pages[0], context.out); !page.ok()) {
        context.err << "quellixctl: no key page to send: " << page.describe() << '\n';
        return kExitFailure;
    }
    OpenedSession opened(kind, context);
    if (!opened.isOpen()) {
        return kExitFailure;
    }
    device::DeviceInfoBlock info{};
    if (!readDeviceState(opened, kind, info, pages)) {
        return kExitFailure;
    }
    input::PlanRefusal refusal;
    const auto plan =
        input::planUpload(*library, info, input::KeySource{&pages, 0, info[5]}, &refusal);
    if (!plan.ok()) {
        context.err << "quellixctl: refused before sending anything: " << plan.result().describe()
                    << '\n';
        return kExitFailure;
    }
    const Result sent = input::runUpload(
        opened.session(), *plan, [&](input::UploadStep step, const Result& result) {
            context.out << input::stepName(step) << ": " << result.describe() << '\n';
        });
    if (!sent.ok()) {
        context.err << "quellixctl: save to device failed: " << sent.describe() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quellix::tools
