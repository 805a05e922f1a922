#pragma once
// A device kind's macro library in its data folder: the catalogue
// ("msMacro.ini" / "kbMacro.ini") that lists the macros by name (and, for
// the mouse, the four pointer-pattern files), and one ".mac" file per macro.
//
// The catalogue is read once into memory; every operation edits that model
// and ends in one atomic write of the whole catalogue, so a crash leaves the
// old or the new library, never a mix.  Files are read as UTF-16 (the
// format the files carried over from the original platform have) or UTF-8
// and written as UTF-16LE with BOM.  Nothing read is trusted: counts are
// bounded, each file is read once, names must be usable as file names.

#include "quellix/device/device_kind.h"
#include "quellix/input/macro_action.h"
#include "quellix/platform/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::input {

inline constexpr int kMaxMacros = 50;
inline constexpr int kPatternCount = 4;
inline constexpr std::size_t kMaxPatternActions = 180;
// The image's 16-bit size field bounds the actions of one macro:
// 16 + 2 + 4 + 4 x actions <= 0xFFFF.
inline constexpr std::size_t kMaxMacroActions = (0xFFFF - 22) / 4;

// A macro or pattern file: its actions as the file's text lines (parsed on
// use, so that an editor can write back a line it cannot parse unchanged).
struct MacroFile {
    std::string name; // "MACROSELECTNAME"/"name"
    std::vector<std::string> actions;
};

// Reads at most `maxActions` actions (a larger count is refused as a bad
// file: a truncated macro would play something else).  A missing file is an
// empty macro, as the catalogue may name a macro whose file is gone.
Outcome<MacroFile> readMacroFile(const std::filesystem::path& path, std::size_t maxActions);
Outcome<MacroFile> decodeMacroFile(std::string_view bytes, std::size_t maxActions);
// The file's bytes: "MACROACTIONCOUNT"/"count", "MACROSELECTNAME"/"name",
// "MACROACTION"/"0".. as one document.
std::string encodeMacroFile(const MacroFile& file);
Result writeMacroFile(const std::filesystem::path& path, const MacroFile& file);
// Every action parses and its label can be stored; BadFile naming the
// first line that does not.
Result validateActions(const MacroFile& file);

// Why a name cannot be a macro name (empty text: it can).  Names become
// file names and INI values: no separators, not "." or "..", no control
// characters, no blanks or quotes at the ends.
std::string macroNameProblem(std::string_view name);

struct MacroCatalogue {
    std::vector<std::string> macros;   // "MACRONAME"/i, i < "MACROCOUNT"/"count"
    std::vector<std::string> patterns; // "CURSORNAME"/i, i < "CURSORCOUNT"/"count" (mouse)
};

class MacroLibrary {
public:
    // kind is Mouse or Keyboard; directory ends where the files lie.
    MacroLibrary(device::DeviceKind kind, std::filesystem::path directory);

    device::DeviceKind kind() const { return kind_; }
    const std::filesystem::path& directory() const { return directory_; }
    // directory + "msMacro.ini" / "kbMacro.ini".
    std::filesystem::path cataloguePath() const;
    // directory + name + ".mac"; empty for a name that cannot be a file name.
    std::filesystem::path macroPath(std::string_view name) const;
    // directory + pattern name + ".cur" (mouse).
    std::filesystem::path patternPath(int pattern) const;

    // Reads the catalogue (absent: empty).  A catalogue that cannot be read
    // leaves the model empty and says why.
    Result load();
    const MacroCatalogue& catalogue() const { return catalogue_; }
    const std::vector<std::string>& names() const { return catalogue_.macros; }
    int count() const { return static_cast<int>(catalogue_.macros.size()); }
    std::optional<int> find(std::string_view name) const; // letter case ignored

    Outcome<MacroFile> readMacro(int index) const;
    Outcome<MacroFile> readPattern(int pattern) const;

    // "name_<n>" with n = count + 1, raised while a name is taken; an empty
    // macro file (replacing any stray file of that name), then the
    // catalogue.  Refused (TooLarge) at kMaxMacros.  Returns the new index.
    Outcome<int> add();
    // The new catalogue first, then the file.  The caller fixes the key
    // functions that named the macro (see macro_references.h).
    Result remove(int index);
    // The macro's actions under the new name: refused for a name that is
    // not usable, taken by another macro (letter case ignored) or by a file
    // of another's.  The new file is written, then the catalogue, and only
    // then is the old file removed.  The same name in other letter case
    // changes nothing.
    Result rename(int index, std::string_view newName, const std::vector<std::string>& actions);
    // Writes the macro's file (its current name).
    Result save(int index, const std::vector<std::string>& actions);
    // Parses and validates `source`, adds a macro and writes the actions to
    // it as a normalised file.  Returns the new index.
    Outcome<int> importFile(const std::filesystem::path& source);
    // Writes the macro's actions (validated) to `target`, replacing it.
    Result exportFile(int index, const std::filesystem::path& target) const;

    // The pointer patterns (mouse): the file of pattern 0..3 replaced at
    // once by `file` (the pattern's own name goes into it).
    Result savePattern(int pattern, const MacroFile& file);
    // Replaces the pattern's file with `source` when it is a usable
    // pattern: TooLarge above kMaxPatternActions, BadFile for a line that
    // does not parse; written normalised, nothing changed on a refusal.
    Result importPattern(int pattern, const std::filesystem::path& source);
    // Writes the pattern (validated) to `target`, replacing it.
    Result exportPattern(int pattern, const std::filesystem::path& target) const;
    // The pattern's factory file ("name_<pattern + 1>.cur" in `factoryDir`)
    // replaces its file.
    Result resetPattern(int pattern, const std::filesystem::path& factoryDir);

    // Creates the pattern entries of a mouse catalogue that has none
    // ("name_1".."name_4") and copies the factory pattern files from
    // `factoryDir` where the data folder has none (existing files are never
    // replaced).
    Result ensurePatterns(const std::filesystem::path& factoryDir);

private:
    Result writeCatalogue(const MacroCatalogue& next);
    std::string nextFreeName() const;

    device::DeviceKind kind_;
    std::filesystem::path directory_;
    MacroCatalogue catalogue_;
};

// "msMacro.ini" or "kbMacro.ini".
std::string_view macroCatalogueName(device::DeviceKind kind);
// Serialised catalogue (sections in the order the program writes them).
std::string encodeMacroCatalogue(const MacroCatalogue& catalogue, device::DeviceKind kind);
// Parses catalogue bytes; never fails (an unusable entry reads as empty).
MacroCatalogue decodeMacroCatalogue(std::string_view bytes, device::DeviceKind kind);

} // namespace quellix::input
