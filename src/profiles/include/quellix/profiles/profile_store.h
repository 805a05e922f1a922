#pragma once
// A family's profile store: its catalogue read once into a model, edited by
// the operations (add, delete, copy, rename, link, select) and written back
// whole in one atomic replacement, and the family's profile files.
//
// A store lives for one operation: open() reads the catalogue file once,
// the edits change the model only, and commit() writes every edit in one
// call of the atomic-write helper.  Two or three families share a
// catalogue file, so commit() reads the file again and applies only this
// store's edits to what it finds: a store never undoes what another store
// wrote in the meantime, and a commit that changes nothing on disk writes
// nothing.  A catalogue that exists but cannot be read is never replaced.
//
// Every file access goes through StoreFiles, so that tests can see each
// read, write and removal of an operation in order.

#include "quellix/profiles/catalogue.h"
#include "quellix/profiles/families.h"

#include "quellix/platform/ini_document.h"
#include "quellix/platform/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quellix::profiles {

// The file layer of the stores: whole-file reads, replacements through the
// atomic-write helper (one call per write) and removals.
class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    virtual Result read(const std::filesystem::path& file, std::size_t maxBytes,
                        std::string& bytes);
    virtual Result replace(const std::filesystem::path& file, std::string_view bytes);
    // An absent file is removed already: success.
    virtual Result remove(const std::filesystem::path& file);

    // The file system itself; safe to use from any thread.
    static StoreFiles& system();
};

class ProfileStore {
public:
    // Reads the family's catalogue in `directory` once.  An absent file is
    // an empty catalogue (or, when it went away while the program ran, the
    // contents it last had: see catalogue_keeper.h).
    static ProfileStore open(Family family, std::filesystem::path directory,
                             StoreFiles& files = StoreFiles::system());

    Family family() const { return family_; }
    const std::filesystem::path& directory() const { return directory_; }
    const std::filesystem::path& file() const { return file_; }

    // --- the model, with the edits made so far ---
    // count, selection, the names and links below the count.
    const CatalogueView& view() const;
    int count() const { return view().count; }
    int selection() const { return view().selection; }
    // Any position, the count's bound not applied (absent: "0").
    std::string nameAt(int position) const;
    LinkEntry linkAt(int position) const;

    // --- the operations' edits (nothing is written before commit) ---
    // A new last profile, not linked; returns its position.
    int add(std::string_view name);
    // The profile at `position` goes; the names and links after it move
    // down one place.  The keys at the old last position stay in the file,
    // as every reader stops at the count.
    void remove(int position);
    void rename(int position, std::string_view name);
    void link(int position, const LinkEntry& link);
    void select(int position);

    // Single entries, for a catalogue written as a user left it.
    void setCount(int count);
    void setName(int position, std::string_view name);

    // Writes every edit in one atomic replacement of the catalogue file.
    // Nothing when the edits leave the file as it is.  BadArgument, and
    // nothing written, when an edit cannot be stored so that it reads back
    // (a line break in a name); the file system's error when the file cannot
    // be read or replaced.  A failure is also written to the debug output.
    Result commit();

    // --- the profile files (the one rule for names that are file names) ---
    // directory + name + extension; empty when the name cannot be a file
    // base name (checkProfileName).
    std::filesystem::path profilePath(std::string_view name) const;
    // The file of a listed profile as it lies in the directory: the name's
    // file with the extension in any letter case.
    std::filesystem::path fileOf(std::string_view name) const;
    // The file a load of position i reads; empty when the name at i is no
    // file base name.
    std::filesystem::path loadPath(int position) const;
    // The file a save writes: the selected name's file.
    std::filesystem::path savePath() const;
    // Header and payload in one atomic replacement; a failure is written to
    // the debug output with the diagnostic line of the profile writes.
    Result writeProfile(const std::filesystem::path& path,
                        std::span<const std::uint8_t> payload) const;
    Result removeProfile(const std::filesystem::path& path) const;

private:
    ProfileStore(Family family, std::filesystem::path directory, StoreFiles& files);
    void set(std::string_view section, std::string_view key, std::string_view value);
    void setLinkAt(int position, const LinkEntry& link);
    // The catalogue as the file holds it now (or held it, when it went
    // away); false, with why, when it exists and cannot be read.
    Result readCurrent(std::string& bytes, bool& present) const;

    struct Edit {
        std::string section;
        std::string key;
        std::string value;
    };

    Family family_;
    std::filesystem::path directory_;
    std::filesystem::path file_;
    StoreFiles* files_;
    platform::IniDocument document_;
    std::vector<Edit> edits_;
    // An edit that could not be stored: commit refuses.
    Result unstorable_;
    mutable CatalogueView view_;
    mutable bool viewStale_ = true;
};

} // namespace quellix::profiles
