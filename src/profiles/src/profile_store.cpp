#include "quellix/profiles/profile_store.h"

#include "catalogue_keeper.h"

#include "quellix/platform/atomic_file.h"
#include "quellix/platform/debug.h"
#include "quellix/platform/ini.h"
#include "quellix/profiles/profile_file.h"

#include <cerrno>
#include <system_error>

namespace quellix::profiles {

namespace {

// A catalogue file is a few kilobytes; anything far larger is not one.
constexpr std::size_t kLargestCatalogue = platform::kProfileMaxFileBytes;

std::string key(int position) {
    return std::to_string(position);
}

} // namespace

// ---------------------------------------------------------------- StoreFiles

Result StoreFiles::read(const std::filesystem::path& file, std::size_t maxBytes,
                        std::string& bytes) {
    return platform::readWholeFile(file, maxBytes, bytes);
}

Result StoreFiles::replace(const std::filesystem::path& file, std::string_view bytes) {
    return platform::replaceFileAtomically(file, bytes);
}

Result StoreFiles::remove(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    return error ? Result::fromErrno(error.value(), file.string()) : Result::success();
}

StoreFiles& StoreFiles::system() {
    static StoreFiles files;
    return files;
}

// ---------------------------------------------------------------- reading

ProfileStore::ProfileStore(Family family, std::filesystem::path directory, StoreFiles& files)
    : family_(family), directory_(std::move(directory)),
      file_(directory_ / familyInfo(family).catalogue), files_(&files) {}

Result ProfileStore::readCurrent(std::string& bytes, bool& present) const {
    bytes.clear();
    present = false;
    Result read = files_->read(file_, kLargestCatalogue, bytes);
    if (read) {
        present = true;
        rememberCatalogue(file_, bytes);
        return read;
    }
    bytes.clear();
    if (read.errorNumber() != ENOENT) {
        return read; // there, but not readable: never replaced
    }
    if (auto kept = rememberedCatalogue(file_)) {
        bytes = std::move(*kept);
    }
    return Result::success();
}

ProfileStore ProfileStore::open(Family family, std::filesystem::path directory, StoreFiles& files) {
    ProfileStore store(family, std::move(directory), files);
    std::string bytes;
    bool present = false;
    // A catalogue that cannot be read lists nothing; commit() then refuses
    // to replace it.
    if (store.readCurrent(bytes, present) && !present && !bytes.empty()) {
        // Gone while the program ran: back before it is used, so that every
        // reader (a save on a worker too) finds the profiles the lists show.
        std::error_code ignored;
        std::filesystem::create_directories(store.file_.parent_path(), ignored);
        if (const Result written = files.replace(store.file_, bytes); !written) {
            platform::debugOutput(store.file_.string() +
                                  " is gone and cannot be written again: " + written.describe());
        } else {
            platform::debugOutput(store.file_.string() +
                                  " was gone: written again with the profiles it held");
        }
        present = true;
    }
    if (present) {
        store.document_ = platform::IniDocument::parse(bytes);
    }
    if (store.view().cut) {
        platform::debugOutputf("%s: the %s count is larger than %d; the rest is not listed",
                               store.file_.string().c_str(),
                               std::string(familyInfo(family).name).c_str(), kMaxCatalogueEntries);
    }
    return store;
}

const CatalogueView& ProfileStore::view() const {
    if (viewStale_) {
        view_ = readCatalogue(document_, family_);
        viewStale_ = false;
    }
    return view_;
}

std::string ProfileStore::nameAt(int position) const {
    return catalogueValue(document_, catalogueSections(family_).name, key(position));
}

LinkEntry ProfileStore::linkAt(int position) const {
    const CatalogueSections& s = catalogueSections(family_);
    return {catalogueValue(document_, s.link, key(position)),
            catalogueValue(document_, s.program, key(position))};
}

// ---------------------------------------------------------------- edits

void ProfileStore::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!document_.setValue(section, key, value)) {
        // The first such edit says why; the store then writes nothing.
        if (unstorable_.ok()) {
            unstorable_ = Result::failure(Status::BadArgument,
                                          file_.string() + ": [" + std::string(section) + "] " +
                                              std::string(key) + " cannot be stored");
        }
        return;
    }
    edits_.push_back({std::string(section), std::string(key), std::string(value)});
    viewStale_ = true;
}

void ProfileStore::setCount(int count) {
    set(catalogueSections(family_).count, kCountKey, std::to_string(count));
}

void ProfileStore::setName(int position, std::string_view name) {
    set(catalogueSections(family_).name, key(position), name);
}

void ProfileStore::setLinkAt(int position, const LinkEntry& link) {
    const CatalogueSections& s = catalogueSections(family_);
    set(s.link, key(position), link.flag);
    set(s.program, key(position), link.program);
}

int ProfileStore::add(std::string_view name) {
    const int position = count();
    setCount(position + 1);
    setName(position, name);
    // Written whole: the position may still hold the link of a profile
    // deleted earlier.
    setLinkAt(position, {"0", std::string(kNoProgram)});
    return position;
}

void ProfileStore::remove(int position) {
    const CatalogueView before = view();
    if (position < 0 || position >= before.count) {
        return;
    }
    std::vector<std::string> names = before.names;
    names.erase(names.begin() + position);
    const std::vector<LinkEntry> links = linksAfterDelete(before.links, position);
    const int n = static_cast<int>(names.size());
    setCount(n);
    for (int i = 0; i < n; ++i) {
        setName(i, names[static_cast<std::size_t>(i)]);
        setLinkAt(i, links[static_cast<std::size_t>(i)]);
    }
}

void ProfileStore::rename(int position, std::string_view name) {
    setName(position, name);
}

void ProfileStore::link(int position, const LinkEntry& link) {
    setLinkAt(position, link);
}

void ProfileStore::select(int position) {
    set(catalogueSections(family_).selection, kSelectKey, std::to_string(position));
}

// ---------------------------------------------------------------- writing

Result ProfileStore::commit() {
    const auto refuse = [&](Result why) {
        platform::debugOutput(file_.string() + " not written: " + why.describe());
        return why;
    };
    if (!unstorable_.ok()) {
        return refuse(unstorable_);
    }
    if (edits_.empty()) {
        return Result::success();
    }
    // Again from the file: a family that shares it may have written since
    // this store read it.
    std::string current;
    bool present = false;
    if (Result read = readCurrent(current, present); !read) {
        return refuse(std::move(read));
    }
    const bool restored = !present && !current.empty();
    platform::IniDocument document =
        present || restored ? platform::IniDocument::parse(current)
                            : platform::IniDocument(platform::TextEncoding::Utf16LeBom);
    for (const Edit& edit : edits_) {
        if (!document.setValue(edit.section, edit.key, edit.value)) {
            return refuse(Result::failure(Status::BadArgument, "[" + edit.section + "] " +
                                                                   edit.key + " cannot be stored"));
        }
    }
    std::string bytes = document.serialize();
    if (present && bytes == current) {
        document_ = std::move(document);
        edits_.clear();
        viewStale_ = true;
        return Result::success();
    }
    if (restored) {
        std::error_code ignored;
        std::filesystem::create_directories(file_.parent_path(), ignored);
    }
    if (Result written = files_->replace(file_, bytes); !written) {
        return refuse(std::move(written));
    }
    rememberCatalogue(file_, bytes);
    document_ = std::move(document);
    edits_.clear();
    viewStale_ = true;
    return Result::success();
}

// ---------------------------------------------------------------- profile files

std::filesystem::path ProfileStore::profilePath(std::string_view name) const {
    return profileFilePath(family_, directory_, name);
}

std::filesystem::path ProfileStore::fileOf(std::string_view name) const {
    const std::filesystem::path exact = profilePath(name);
    if (exact.empty()) {
        return {};
    }
    return resolveNoCase(directory_, exact.filename().string());
}

std::filesystem::path ProfileStore::loadPath(int position) const {
    const std::string name = nameAt(position);
    if (profilePath(name).empty()) {
        return {};
    }
    return resolveNoCase(directory_, name + std::string(familyInfo(family_).loadExtension));
}

std::filesystem::path ProfileStore::savePath() const {
    return profilePath(nameAt(selection()));
}

Result ProfileStore::writeProfile(const std::filesystem::path& path,
                                  std::span<const std::uint8_t> payload) const {
    Result written = files_->replace(path, encodeProfile(familyInfo(family_).kind, payload));
    if (!written) {
        platform::debugOutput(std::string(kWriteFailedDiagnostic) + " " + path.string() + ": " +
                              written.describe());
    }
    return written;
}

Result ProfileStore::removeProfile(const std::filesystem::path& path) const {
    return files_->remove(path);
}

// ---------------------------------------------------------------- one answer each

int selectedPosition(Family family, const std::filesystem::path& directory) {
    return ProfileStore::open(family, directory).selection();
}

std::string nameAt(Family family, const std::filesystem::path& directory, int position) {
    return ProfileStore::open(family, directory).nameAt(position);
}

std::filesystem::path loadPath(Family family, const std::filesystem::path& directory,
                               int position) {
    return ProfileStore::open(family, directory).loadPath(position);
}

std::filesystem::path savePath(Family family, const std::filesystem::path& directory) {
    return ProfileStore::open(family, directory).savePath();
}

} // namespace quellix::profiles
