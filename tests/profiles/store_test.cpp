// The profile store: one read of the catalogue per use, one atomic write
// per operation, edits merged into what the file holds when it is written,
// and the files each panel operation writes and removes, in their order.

#include "panel_fixture.h"
#include "quellix/platform/ini.h"
#include "quellix/platform/ini_document.h"
#include "quellix/profiles/profile_store.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>

namespace quellix::profiles {
namespace {

using Names = std::vector<std::string>;

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The file system, with every call written down in order ("read NAME",
// "write NAME", "remove NAME", by file name), and a look at each catalogue
// before it is written.
class RecordingFiles final : public StoreFiles {
public:
    Result read(const std::filesystem::path& file, std::size_t maxBytes,
                std::string& bytes) override {
        log.push_back("read " + file.filename().string());
        return StoreFiles::read(file, maxBytes, bytes);
    }
    Result replace(const std::filesystem::path& file, std::string_view bytes) override {
        log.push_back("write " + file.filename().string());
        if (onCatalogue && file.extension() == ".ini") {
            onCatalogue(file, bytes);
        }
        return StoreFiles::replace(file, bytes);
    }
    Result remove(const std::filesystem::path& file) override {
        log.push_back("remove " + file.filename().string());
        if (onRemove) {
            onRemove(file);
        }
        return StoreFiles::remove(file);
    }
    int count(std::string_view call) const {
        return static_cast<int>(std::count(log.begin(), log.end(), std::string(call)));
    }
    std::vector<std::string> log;
    std::function<void(const std::filesystem::path&, std::string_view)> onCatalogue;
    std::function<void(const std::filesystem::path&)> onRemove;
};

class StoreTest : public ::testing::Test {
protected:
    ProfileStore open(Family family) { return ProfileStore::open(family, dir_.path(), files_); }

    platform::test::TempDir dir_;
    RecordingFiles files_;
};

TEST_F(StoreTest, OneReadPerUseAndOneWritePerCommit) {
    ProfileStore store = open(Family::KeyboardKeys);
    EXPECT_EQ(files_.log, (Names{"read kbProfile.ini"}));
    for (const char* name : {"a", "b", "c"}) {
        store.add(name);
    }
    store.link(1, {"1", "/usr/bin/xterm"});
    store.select(1);
    EXPECT_EQ(store.view().names, (Names{"a", "b", "c"}));
    EXPECT_EQ(files_.count("write kbProfile.ini"), 0) << "edits change the model only";
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(files_.count("write kbProfile.ini"), 1);

    files_.log.clear();
    const ProfileStore again = open(Family::KeyboardKeys);
    EXPECT_EQ(files_.log, (Names{"read kbProfile.ini"}));
    EXPECT_EQ(again.view().names, (Names{"a", "b", "c"}));
    EXPECT_EQ(again.linkAt(1), (LinkEntry{"1", "/usr/bin/xterm"}));
    EXPECT_EQ(again.selection(), 1);

    // An edit that leaves the file as it is writes nothing.
    ProfileStore same = open(Family::KeyboardKeys);
    same.select(1);
    same.rename(0, "a");
    ASSERT_TRUE(same.commit());
    EXPECT_EQ(files_.count("write kbProfile.ini"), 0);
}

TEST_F(StoreTest, ACommitKeepsWhatOtherStoresWroteMeanwhile) {
    // Three families share the mouse's catalogue: a store opened before
    // another family's (or its own family's) write does not undo it.
    ProfileStore keys = open(Family::MouseKeys);
    ProfileStore device = open(Family::MouseDevice);
    ProfileStore keysSelection = open(Family::MouseKeys);
    device.add("dev");
    ASSERT_TRUE(device.commit());
    keysSelection.select(3);
    ASSERT_TRUE(keysSelection.commit());
    keys.add("k");
    ASSERT_TRUE(keys.commit());

    const CatalogueView deviceView = open(Family::MouseDevice).view();
    const CatalogueView keysView = open(Family::MouseKeys).view();
    EXPECT_EQ(deviceView.names, (Names{"dev"}));
    EXPECT_EQ(keysView.names, (Names{"k"}));
    EXPECT_EQ(keysView.selection, 3);
}

TEST_F(StoreTest, EditsThatCannotBeStoredOrAFileThatCannotBeReadWriteNothing) {
    ASSERT_TRUE(Catalogue(Family::PadLighting, dir_.path()).setCount(1));
    const std::string before = readAll(dir_ / "mpProfile.ini");
    {
        ProfileStore store = open(Family::PadLighting);
        store.add("good");
        store.rename(0, "two\nlines");
        const Result result = store.commit();
        EXPECT_EQ(result, Status::BadArgument);
        EXPECT_EQ(files_.count("write mpProfile.ini"), 0);
        EXPECT_EQ(readAll(dir_ / "mpProfile.ini"), before);
    }
    // A catalogue in the way of a folder is read as empty and never replaced.
    std::filesystem::remove(dir_ / "mpProfile.ini");
    std::filesystem::create_directory(dir_ / "mpProfile.ini");
    ProfileStore store = open(Family::PadLighting);
    EXPECT_EQ(store.count(), 0);
    store.add("x");
    EXPECT_EQ(store.commit(), Status::FileError);
    EXPECT_EQ(files_.count("write mpProfile.ini"), 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "mpProfile.ini"));
}

TEST_F(StoreTest, WrittenCataloguesReadBackKeyByKeyInTheFilesOwnEncoding) {
    // A catalogue carried over in UTF-8 stays UTF-8; a new one is UTF-16LE
    // with BOM.  Each value reads back through the private-profile reads
    // that read one key at a time.
    platform::test::writeBytes(dir_ / "msProfile.ini",
                               "; kept\r\n[PROFILECOUNT]\r\ncount=1\r\n[PROFILENAME]\r\n0=配置\r\n"
                               "[OTHER]\r\nx=y\r\n");
    ProfileStore mouse = open(Family::MouseKeys);
    mouse.add("second");
    mouse.link(1, {"1", "/usr/bin/xterm"});
    mouse.select(1);
    ASSERT_TRUE(mouse.commit());
    const std::string utf8 = readAll(dir_ / "msProfile.ini");
    EXPECT_TRUE(utf8.starts_with("; kept\r\n[PROFILECOUNT]\r\ncount=2\r\n")) << utf8;
    EXPECT_NE(utf8.find("[OTHER]\r\nx=y\r\n"), std::string::npos);

    ProfileStore pad = open(Family::PadLighting);
    pad.select(pad.add("profile1"));
    ASSERT_TRUE(pad.commit());
    const std::string utf16 = readAll(dir_ / "mpProfile.ini");
    ASSERT_GE(utf16.size(), 2u);
    EXPECT_EQ(utf16.substr(0, 2), std::string("\xFF\xFE"));

    using platform::getPrivateProfileString;
    const auto ms = dir_ / "msProfile.ini";
    const auto mp = dir_ / "mpProfile.ini";
    EXPECT_EQ(getPrivateProfileString("PROFILECOUNT", "count", "", ms), "2");
    EXPECT_EQ(getPrivateProfileString("PROFILENAME", "0", "", ms), "配置");
    EXPECT_EQ(getPrivateProfileString("PROFILENAME", "1", "", ms), "second");
    EXPECT_EQ(getPrivateProfileString("PROFILELIKEEXE", "1", "", ms), "1");
    EXPECT_EQ(getPrivateProfileString("PROCESS", "1", "", ms), "/usr/bin/xterm");
    EXPECT_EQ(getPrivateProfileString("PROFILESELECT", "select", "", ms), "1");
    EXPECT_EQ(getPrivateProfileString("PROFILEDENGCOUNT", "count", "", mp), "1");
    EXPECT_EQ(getPrivateProfileString("PROFILEDENGNAME", "0", "", mp), "profile1");
    EXPECT_EQ(getPrivateProfileString("PROFILELIKEDENGEXE", "0", "", mp), "0");
}

TEST_F(StoreTest, LoadsSavesAndListsFollowOneNameRule) {
    // Whatever a catalogue holds, the files read and written are those the
    // names the panels accept would give.
    const std::string names[] = {"ok", "../up", "a/b", "..", "tab\there"};
    for (const std::string& name : names) {
        ProfileStore store = open(Family::MouseKeys);
        store.setCount(1);
        store.setName(0, name);
        store.select(0);
        ASSERT_TRUE(store.commit()) << name;
        const ProfileStore read = open(Family::MouseKeys);
        const std::filesystem::path expected =
            profileFilePath(Family::MouseKeys, dir_.path(), name);
        EXPECT_EQ(read.savePath(), expected) << name;
        EXPECT_EQ(savePath(Family::MouseKeys, dir_.path()), expected) << name;
        EXPECT_EQ(loadPath(Family::MouseKeys, dir_.path(), 0).empty(), expected.empty()) << name;
        EXPECT_EQ(Catalogue(Family::MouseKeys, dir_.path()).profilePath(name), expected) << name;
    }
}

} // namespace
} // namespace quellix::profiles

namespace quellix::profiles::pages::test {
namespace {

// Each operation of a panel writes the catalogue once.  A delete writes the
// catalogue before it removes the profile's file, and no catalogue written
// on the way lacks a profile that stays.
class PanelWritesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        host_.files = &files_;
    }
    RecordingFiles files_;
};

TEST_F(PanelWritesTest, EachOperationWritesTheCatalogueOnce) {
    struct Case {
        const char* what;
        std::function<void()> run;
        Names after;
        int profileWrites;
        Names removed;
    };
    const Case cases[] = {
        {"add",
         [&] { click("mp_pro_deng_add_btn"); },
         {"a", "b", "c", "d", "profile1"},
         1,
         {"profile1.led"}},
        {"copy", [&] { click("mp_pro_deng_copy_btn"); }, {"a", "b", "c", "d", "b copy"}, 1, {}},
        {"rename",
         [&] {
             window_.FindControl("mp_deng_profile_edit")->SetVisible(true);
             window_.FindControl("mp_deng_profile_name_edit")->SetText("renamed");
             click("mp_deng_profile_edit_save_btn");
         },
         {"a", "renamed", "c", "d"},
         1,
         {"b.led"}},
        {"delete",
         [&] {
             backend_.AnswerNextModal("MsgWnd", 1);
             click("mp_pro_deng_sub_btn");
         },
         {"a", "c", "d"},
         0,
         {"b.led"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(data_.path());
        std::filesystem::create_directory(data_.path());
        writeDefault(Family::PadLighting, 9);
        // c is linked: its link must move with it.
        writeCatalogue(Family::PadLighting, {"a", "b", "c", "d"},
                       {{"0", " "}, {"0", " "}, {"1", "/usr/bin/c"}, {"0", " "}});
        panel(Family::PadLighting).Fill();
        panel(Family::PadLighting).SelectQuietly(1);
        files_.log.clear();
        // Every catalogue on the way still lists the profiles that stay.
        std::vector<Names> written;
        files_.onCatalogue = [&](const std::filesystem::path&, std::string_view bytes) {
            written.push_back(
                readCatalogue(platform::IniDocument::parse(bytes), Family::PadLighting).names);
        };
        // The profile's file goes only once no catalogue names it.
        Names listedAtRemoval;
        files_.onRemove = [&](const std::filesystem::path&) {
            listedAtRemoval = Catalogue(Family::PadLighting, data_.path()).read().names;
        };
        boxes();
        c.run();

        EXPECT_TRUE(boxes().size() <= 1u) << c.what; // the delete's question only
        EXPECT_EQ(texts(Family::PadLighting), c.after) << c.what;
        EXPECT_EQ(Catalogue(Family::PadLighting, data_.path()).read().names, c.after) << c.what;
        EXPECT_EQ(files_.count("write mpProfile.ini"), 1) << c.what;
        const int profileWrites = static_cast<int>(
            std::count_if(files_.log.begin(), files_.log.end(), [](const std::string& call) {
                return call.starts_with("write ") && call.ends_with(".led");
            }));
        EXPECT_EQ(profileWrites, c.profileWrites) << c.what;
        Names removed;
        for (const std::string& call : files_.log) {
            if (call.starts_with("remove ")) {
                removed.push_back(call.substr(7));
            }
        }
        EXPECT_EQ(removed, c.removed) << c.what;
        ASSERT_EQ(written.size(), 1u) << c.what;
        EXPECT_EQ(written[0], c.after) << c.what;
        if (std::string(c.what) == "delete") {
            const auto catalogueAt =
                std::find(files_.log.begin(), files_.log.end(), std::string("write mpProfile.ini"));
            const auto fileAt =
                std::find(files_.log.begin(), files_.log.end(), std::string("remove b.led"));
            EXPECT_LT(catalogueAt, fileAt) << "the catalogue is written before the file goes";
            EXPECT_EQ(listedAtRemoval, c.after);
            EXPECT_EQ(Catalogue(Family::PadLighting, data_.path()).link(1),
                      (LinkEntry{"1", "/usr/bin/c"}));
            EXPECT_EQ(payloadOf("b", Family::PadLighting), -1);
            EXPECT_EQ(Catalogue(Family::PadLighting, data_.path()).selection(), 2);
        }
        files_.onCatalogue = nullptr;
        files_.onRemove = nullptr;
    }
}

TEST_F(PanelWritesTest, ADeleteWhoseCatalogueCannotBeWrittenKeepsTheProfile) {
    writeCatalogue(Family::PadLighting, {"a", "b", "c"});
    panel(Family::PadLighting).Fill();
    panel(Family::PadLighting).SelectQuietly(1);
    // The write fails as on a full disk.
    class FullDisk final : public StoreFiles {
    public:
        Result replace(const std::filesystem::path& file, std::string_view) override {
            return Result::fromErrno(ENOSPC, file.string());
        }
    } full;
    host_.files = &full;
    boxes();
    backend_.AnswerNextModal("MsgWnd", 1);
    click("mp_pro_deng_sub_btn");
    const auto shown = [](const char* key) {
        return dui::CResourceManager::GetInstance()->GetText(key);
    };
    EXPECT_EQ(boxes(), (Names{shown(kDeleteQuestion), shown(kSaveFailedMessage)}));
    EXPECT_EQ(texts(Family::PadLighting), (Names{"a", "b", "c"}));
    EXPECT_EQ(Catalogue(Family::PadLighting, data_.path()).read().names, (Names{"a", "b", "c"}));
    EXPECT_EQ(payloadOf("b", Family::PadLighting), 2);
}

} // namespace
} // namespace quellix::profiles::pages::test
