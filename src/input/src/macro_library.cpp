#include "quellix/input/macro_library.h"

#include "quellix/platform/atomic_file.h"
#include "quellix/platform/ini.h"
#include "quellix/platform/ini_document.h"
#include "quellix/profiles/catalogue.h"
#include "quellix/profiles/profile_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace quellix::input {

namespace fs = std::filesystem;
using platform::IniDocument;

namespace {

constexpr std::string_view kMacroCount = "MACROCOUNT";
constexpr std::string_view kMacroName = "MACRONAME";
constexpr std::string_view kCursorCount = "CURSORCOUNT";
constexpr std::string_view kCursorName = "CURSORNAME";
constexpr std::string_view kActionCount = "MACROACTIONCOUNT";
constexpr std::string_view kSelectName = "MACROSELECTNAME";
constexpr std::string_view kAction = "MACROACTION";
constexpr std::string_view kCount = "count";
constexpr std::string_view kMacroExtension = ".mac";
constexpr std::string_view kPatternExtension = ".cur";
// Catalogues and macro files are small; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

// A count as the files hold it: negative or absent is 0, larger than
// `limit` is cut to it.
int boundedCount(const IniDocument& document, std::string_view section, int limit) {
    const auto text = document.value(section, kCount);
    if (!text) {
        return 0;
    }
    return std::clamp(platform::leadingInteger(*text), 0, limit);
}

std::string nameAt(const IniDocument& document, std::string_view section, int i) {
    return document.value(section, std::to_string(i)).value_or(std::string());
}

// A file read whole; an absent file reads as empty.
Result readIfPresent(const fs::path& path, std::string& bytes) {
    bytes.clear();
    Result read = platform::readWholeFile(path, kMaxFileBytes, bytes);
    if (!read.ok() && read.errorNumber() == ENOENT) {
        bytes.clear();
        return Result::success();
    }
    return read;
}

bool sameName(std::string_view a, std::string_view b) {
    return profiles::equalsNoCase(a, b);
}

} // namespace

std::string_view macroCatalogueName(device::DeviceKind kind) {
    return kind == device::DeviceKind::Keyboard ? "kbMacro.ini" : "msMacro.ini";
}

MacroCatalogue decodeMacroCatalogue(std::string_view bytes, device::DeviceKind kind) {
    const IniDocument document = IniDocument::parse(bytes);
    MacroCatalogue catalogue;
    const int macros = boundedCount(document, kMacroCount, kMaxMacros);
    for (int i = 0; i < macros; ++i) {
        catalogue.macros.push_back(nameAt(document, kMacroName, i));
    }
    if (kind == device::DeviceKind::Mouse) {
        const int patterns = boundedCount(document, kCursorCount, kPatternCount);
        for (int i = 0; i < patterns; ++i) {
            catalogue.patterns.push_back(nameAt(document, kCursorName, i));
        }
    }
    return catalogue;
}

std::string encodeMacroCatalogue(const MacroCatalogue& catalogue, device::DeviceKind kind) {
    IniDocument document;
    document.setValue(kMacroCount, kCount, std::to_string(catalogue.macros.size()));
    if (kind == device::DeviceKind::Mouse) {
        document.setValue(kCursorCount, kCount, std::to_string(catalogue.patterns.size()));
        for (std::size_t i = 0; i < catalogue.patterns.size(); ++i) {
            document.setValue(kCursorName, std::to_string(i), catalogue.patterns[i]);
        }
    }
    for (std::size_t i = 0; i < catalogue.macros.size(); ++i) {
        document.setValue(kMacroName, std::to_string(i), catalogue.macros[i]);
    }
    return document.serialize();
}

Outcome<MacroFile> decodeMacroFile(std::string_view bytes, std::size_t maxActions) {
    const IniDocument document = IniDocument::parse(bytes);
    MacroFile file;
    file.name = document.value(kSelectName, "name").value_or(std::string());
    const auto countText = document.value(kActionCount, kCount);
    const long long count = countText ? platform::leadingInteger(*countText) : 0;
    if (count > static_cast<long long>(maxActions)) {
        return Result::failure(Status::BadFile, std::to_string(count) + " actions, at most " +
                                                    std::to_string(maxActions));
    }
    for (long long i = 0; i < count; ++i) {
        file.actions.push_back(document.value(kAction, std::to_string(i)).value_or(std::string()));
    }
    return file;
}

Outcome<MacroFile> readMacroFile(const fs::path& path, std::size_t maxActions) {
    std::string bytes;
    if (Result read = readIfPresent(path, bytes); !read.ok()) {
        return read;
    }
    Outcome<MacroFile> file = decodeMacroFile(bytes, maxActions);
    if (!file.ok()) {
        return Result(file.result()).context(path.string());
    }
    return file;
}

std::string encodeMacroFile(const MacroFile& file) {
    IniDocument document;
    document.setValue(kActionCount, kCount, std::to_string(file.actions.size()));
    document.setValue(kSelectName, "name", file.name);
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        document.setValue(kAction, std::to_string(i), file.actions[i]);
    }
    return document.serialize();
}

Result writeMacroFile(const fs::path& path, const MacroFile& file) {
    if (!IniDocument::isWritableValue(file.name)) {
        return Result::failure(Status::BadArgument, "the name cannot be stored: " + file.name);
    }
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        if (!IniDocument::isWritableValue(file.actions[i])) {
            return Result::failure(Status::BadArgument,
                                   "action " + std::to_string(i + 1) + " cannot be stored");
        }
    }
    return platform::replaceFileAtomically(path, encodeMacroFile(file));
}

Result validateActions(const MacroFile& file) {
    for (std::size_t i = 0; i < file.actions.size(); ++i) {
        const auto parsed = parseMacroAction(file.actions[i]);
        if (!parsed.ok()) {
            return Result(parsed.result()).context("action " + std::to_string(i + 1));
        }
        if (!IniDocument::isWritableValue(parsed->label)) {
            return Result::failure(Status::BadFile,
                                   "action " + std::to_string(i + 1) + ": unusable label");
        }
    }
    return Result::success();
}

std::string macroNameProblem(std::string_view name) {
    const auto problem = profiles::checkProfileName(name, kMacroExtension);
    if (problem == profiles::NameProblem::None) {
        return {};
    }
    return std::string(profiles::describe(problem));
}

MacroLibrary::MacroLibrary(device::DeviceKind kind, fs::path directory)
    : kind_(kind), directory_(std::move(directory)) {}

fs::path MacroLibrary::cataloguePath() const {
    return directory_ / macroCatalogueName(kind_);
}

fs::path MacroLibrary::macroPath(std::string_view name) const {
    if (!macroNameProblem(name).empty()) {
        return {};
    }
    return directory_ / (std::string(name) + std::string(kMacroExtension));
}

fs::path MacroLibrary::patternPath(int pattern) const {
    if (pattern < 0 || pattern >= static_cast<int>(catalogue_.patterns.size())) {
        return {};
    }
    const std::string& name = catalogue_.patterns[static_cast<std::size_t>(pattern)];
    if (profiles::checkProfileName(name, kPatternExtension) != profiles::NameProblem::None) {
        return {};
    }
    return directory_ / (name + std::string(kPatternExtension));
}

Result MacroLibrary::load() {
    catalogue_ = {};
    std::string bytes;
    if (Result read = readIfPresent(cataloguePath(), bytes); !read.ok()) {
        return read;
    }
    catalogue_ = decodeMacroCatalogue(bytes, kind_);
    return Result::success();
}

std::optional<int> MacroLibrary::find(std::string_view name) const {
    for (int i = 0; i < count(); ++i) {
        if (sameName(catalogue_.macros[static_cast<std::size_t>(i)], name)) {
            return i;
        }
    }
    return std::nullopt;
}

namespace {

Result outOfRange(int index) {
    return Result::failure(Status::BadArgument, "no macro " + std::to_string(index + 1));
}

} // namespace

Outcome<MacroFile> MacroLibrary::readMacro(int index) const {
    if (index < 0 || index >= count()) {
        return outOfRange(index);
    }
    const std::string& name = catalogue_.macros[static_cast<std::size_t>(index)];
    const fs::path path = macroPath(name);
    if (path.empty()) {
        return Result::failure(Status::BadFile, "the macro name '" + name +
                                                    "' cannot be a file name (" +
                                                    macroNameProblem(name) + ")");
    }
    return readMacroFile(path, kMaxMacroActions);
}

Outcome<MacroFile> MacroLibrary::readPattern(int pattern) const {
    const fs::path path = patternPath(pattern);
    if (path.empty()) {
        return Result::failure(Status::BadFile, "no usable pattern " + std::to_string(pattern + 1));
    }
    return readMacroFile(path, kMaxPatternActions);
}

Result MacroLibrary::writeCatalogue(const MacroCatalogue& next) {
    Result written =
        platform::replaceFileAtomically(cataloguePath(), encodeMacroCatalogue(next, kind_));
    if (written.ok()) {
        catalogue_ = next;
    }
    return written;
}

std::string MacroLibrary::nextFreeName() const {
    for (int n = count() + 1;; ++n) {
        const std::string name = "name_" + std::to_string(n);
        if (!find(name)) {
            return name;
        }
    }
}

Outcome<int> MacroLibrary::add() {
    if (count() >= kMaxMacros) {
        return Result::failure(Status::TooLarge,
                               "a library holds at most " + std::to_string(kMaxMacros) + " macros");
    }
    const std::string name = nextFreeName();
    if (Result made = writeMacroFile(macroPath(name), MacroFile{name, {}}); !made.ok()) {
        return made;
    }
    MacroCatalogue next = catalogue_;
    next.macros.push_back(name);
    if (Result written = writeCatalogue(next); !written.ok()) {
        std::error_code ignored;
        fs::remove(macroPath(name), ignored);
        return written;
    }
    return count() - 1;
}

Result MacroLibrary::remove(int index) {
    if (index < 0 || index >= count()) {
        return outOfRange(index);
    }
    const fs::path file = macroPath(catalogue_.macros[static_cast<std::size_t>(index)]);
    MacroCatalogue next = catalogue_;
    next.macros.erase(next.macros.begin() + index);
    if (Result written = writeCatalogue(next); !written.ok()) {
        return written;
    }
    // A name that is still listed (twice in a damaged catalogue) keeps its file.
    std::error_code error;
    if (!file.empty() && !find(file.stem().string())) {
        fs::remove(file, error);
    }
    if (error) {
        return Result::fromErrno(error.value(), file.string());
    }
    return Result::success();
}

Result MacroLibrary::rename(int index, std::string_view newName,
                            const std::vector<std::string>& actions) {
    if (index < 0 || index >= count()) {
        return outOfRange(index);
    }
    const std::string oldName = catalogue_.macros[static_cast<std::size_t>(index)];
    if (sameName(oldName, newName)) {
        return Result::success();
    }
    if (const std::string problem = macroNameProblem(newName); !problem.empty()) {
        return Result::failure(Status::BadArgument, "'" + std::string(newName) + "': " + problem);
    }
    if (find(newName)) {
        return Result::failure(Status::BadArgument,
                               "a macro named '" + std::string(newName) + "' exists");
    }
    const fs::path target = macroPath(newName);
    std::error_code error;
    if (fs::exists(fs::symlink_status(target, error))) {
        return Result::failure(Status::BadArgument,
                               "a file of that name is in the way: " + target.string());
    }
    if (Result written = writeMacroFile(target, MacroFile{std::string(newName), actions});
        !written.ok()) {
        return written;
    }
    MacroCatalogue next = catalogue_;
    next.macros[static_cast<std::size_t>(index)] = std::string(newName);
    if (Result written = writeCatalogue(next); !written.ok()) {
        fs::remove(target, error);
        return written;
    }
    const fs::path old = macroPath(oldName);
    if (!old.empty()) {
        fs::remove(old, error);
    }
    return Result::success();
}

Result MacroLibrary::save(int index, const std::vector<std::string>& actions) {
    if (index < 0 || index >= count()) {
        return outOfRange(index);
    }
    const std::string& name = catalogue_.macros[static_cast<std::size_t>(index)];
    const fs::path path = macroPath(name);
    if (path.empty()) {
        return Result::failure(Status::BadArgument,
                               "the macro name '" + name + "' cannot be a file name");
    }
    return writeMacroFile(path, MacroFile{name, actions});
}

namespace {

// The actions of a file in their normalised text.
std::vector<std::string> normalised(const MacroFile& file) {
    std::vector<std::string> lines;
    for (const std::string& line : file.actions) {
        lines.push_back(formatMacroAction(*parseMacroAction(line)));
    }
    return lines;
}

// A file chosen for import: it must exist, and its actions must parse.
Outcome<MacroFile> readImport(const fs::path& source, std::size_t maxActions) {
    std::string bytes;
    if (Result read = platform::readWholeFile(source, kMaxFileBytes, bytes); !read.ok()) {
        return read;
    }
    Outcome<MacroFile> file = decodeMacroFile(bytes, maxActions);
    if (!file.ok()) {
        return Result(file.result()).context(source.string());
    }
    if (Result valid = validateActions(*file); !valid.ok()) {
        return Result(valid).context(source.string());
    }
    return file;
}

} // namespace

Outcome<int> MacroLibrary::importFile(const fs::path& source) {
    Outcome<MacroFile> file = readImport(source, kMaxMacroActions);
    if (!file.ok()) {
        return file.result();
    }
    Outcome<int> added = add();
    if (!added.ok()) {
        return added;
    }
    if (Result saved = save(*added, normalised(*file)); !saved.ok()) {
        ignoreResult(remove(*added));
        return saved;
    }
    return added;
}

Result MacroLibrary::exportFile(int index, const fs::path& target) const {
    Outcome<MacroFile> file = readMacro(index);
    if (!file.ok()) {
        return file.result();
    }
    if (Result valid = validateActions(*file); !valid.ok()) {
        return valid;
    }
    file->name = catalogue_.macros[static_cast<std::size_t>(index)];
    return writeMacroFile(target, MacroFile{file->name, normalised(*file)});
}

namespace {

Result noPattern(int pattern) {
    return Result::failure(Status::BadArgument, "no usable pattern " + std::to_string(pattern + 1));
}

fs::path factoryPatternPath(const fs::path& factoryDir, int pattern) {
    return factoryDir / ("name_" + std::to_string(pattern + 1) + std::string(kPatternExtension));
}

} // namespace

Result MacroLibrary::savePattern(int pattern, const MacroFile& file) {
    const fs::path path = patternPath(pattern);
    if (path.empty()) {
        return noPattern(pattern);
    }
    if (file.actions.size() > kMaxPatternActions) {
        return Result::failure(Status::TooLarge, std::to_string(file.actions.size()) +
                                                     " actions, at most " +
                                                     std::to_string(kMaxPatternActions));
    }
    return writeMacroFile(
        path, MacroFile{catalogue_.patterns[static_cast<std::size_t>(pattern)], file.actions});
}

Result MacroLibrary::importPattern(int pattern, const fs::path& source) {
    if (patternPath(pattern).empty()) {
        return noPattern(pattern);
    }
    // Read with the macros' bound so that a pattern too long is told apart
    // from a file that is not one.
    Outcome<MacroFile> file = readImport(source, kMaxMacroActions);
    if (!file.ok()) {
        return file.result();
    }
    if (file->actions.size() > kMaxPatternActions) {
        return Result::failure(Status::TooLarge,
                               source.string() + ": " + std::to_string(file->actions.size()) +
                                   " actions, at most " + std::to_string(kMaxPatternActions));
    }
    return savePattern(pattern, MacroFile{{}, normalised(*file)});
}

Result MacroLibrary::exportPattern(int pattern, const fs::path& target) const {
    Outcome<MacroFile> file = readPattern(pattern);
    if (!file.ok()) {
        return file.result();
    }
    if (Result valid = validateActions(*file); !valid.ok()) {
        return valid;
    }
    return writeMacroFile(target, MacroFile{catalogue_.patterns[static_cast<std::size_t>(pattern)],
                                            normalised(*file)});
}

Result MacroLibrary::resetPattern(int pattern, const fs::path& factoryDir) {
    const fs::path target = patternPath(pattern);
    if (target.empty()) {
        return noPattern(pattern);
    }
    std::string bytes;
    const fs::path factory = factoryPatternPath(factoryDir, pattern);
    if (Result read = platform::readWholeFile(factory, kMaxFileBytes, bytes); !read.ok()) {
        return read;
    }
    return platform::replaceFileAtomically(target, bytes);
}

Result MacroLibrary::ensurePatterns(const fs::path& factoryDir) {
    if (kind_ != device::DeviceKind::Mouse) {
        return Result::success();
    }
    if (catalogue_.patterns.empty()) {
        MacroCatalogue next = catalogue_;
        for (int i = 1; i <= kPatternCount; ++i) {
            next.patterns.push_back("name_" + std::to_string(i));
        }
        if (Result written = writeCatalogue(next); !written.ok()) {
            return written;
        }
    }
    FirstFailure failure;
    for (int i = 0; i < static_cast<int>(catalogue_.patterns.size()); ++i) {
        const fs::path target = patternPath(i);
        std::error_code error;
        if (target.empty() || fs::exists(fs::symlink_status(target, error))) {
            continue;
        }
        const fs::path factory = factoryPatternPath(factoryDir, i);
        std::string bytes;
        Result read = platform::readWholeFile(factory, kMaxFileBytes, bytes);
        failure.note(read.ok() ? platform::replaceFileAtomically(target, bytes) : std::move(read));
    }
    return failure.take();
}

} // namespace quellix::input
