// quellixctl's keys-and-macros commands against an in-process simulator and
// a data folder of the test's own: what a save to device sends, frame by
// frame, and that the device then holds the image quellixctl shows.

#include "quellixctl.h"

#include "quellix/input/macro_library.h"
#include "quellix/platform/paths.h"
#include "quellix/sim/simulator.h"
#include "temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quellix::tools {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

class QuellixctlKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The data folder is resolved once per process: before its first use.
        documents_ = new platform::test::TempDir;
        setenv("QUELLIX_DOCUMENTS_DIR", documents_->path().c_str(), 1);
    }
    static void TearDownTestSuite() { delete documents_; }

    void SetUp() override {
        for (const auto& dir : {platform::mouseDir(), platform::keyboardDir()}) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                fs::remove_all(entry.path());
            }
        }
        // The current key profiles: the factory files.
        fs::copy_file(fs::path(QUELLIX_DEFAULTS_DIR) / "msdevicedefault.config",
                      fs::path(platform::mouseDir()) / "profile1.config");
        write(platform::mouseDir(), "msProfile.ini",
              "[PROFILEDEVICECOUNT]\ncount=1\n[PROFILEDEVICENAME]\n0=profile1\n");
        fs::copy_file(fs::path(QUELLIX_DEFAULTS_DIR) / "kbkey15default.pro",
                      fs::path(platform::keyboardDir()) / "profile1.pro");
        write(platform::keyboardDir(), "kbProfile.ini",
              "[PROFILECOUNT]\ncount=1\n[PROFILENAME]\n0=profile1\n");
    }

    static void write(const std::string& dir, const std::string& name, const std::string& text) {
        std::ofstream(fs::path(dir) / name, std::ios::binary) << text;
    }
    static std::string actions(int n) {
        std::string text = "[MACROACTIONCOUNT]\ncount=" + std::to_string(n) + "\n[MACROACTION]\n";
        for (int i = 0; i < n; ++i) {
            text += std::to_string(i) + "=5,0,138,4,1,keyboard_key_A\n";
        }
        return text;
    }
    static void library(const std::string& dir, const std::vector<int>& counts) {
        std::string catalogue =
            "[MACROCOUNT]\ncount=" + std::to_string(counts.size()) + "\n[MACRONAME]\n";
        for (std::size_t i = 0; i < counts.size(); ++i) {
            catalogue += std::to_string(i) + "=m" + std::to_string(i) + "\n";
            write(dir, "m" + std::to_string(i) + ".mac", actions(counts[i]));
        }
        write(dir, dir == platform::mouseDir() ? "msMacro.ini" : "kbMacro.ini", catalogue);
    }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--sim", sim_.dir().string()});
        out_.str({});
        err_.str({});
        return runQuellixctl(args, out_, err_);
    }

    // The commands of the frames written, in order, with runs of one
    // command folded into one entry and the offsets of command 9 kept.
    struct Sent {
        std::vector<int> commands;
        std::vector<int> keyPageOffsets;
    };
    Sent sent() const {
        Sent s;
        std::istringstream lines(out_.str());
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("> ")) {
                continue;
            }
            std::istringstream bytes(line.substr(2));
            std::vector<int> b;
            for (std::string hex; bytes >> hex && b.size() < 7;) {
                b.push_back(std::stoi(hex, nullptr, 16));
            }
            if (s.commands.empty() || s.commands.back() != b[3]) {
                s.commands.push_back(b[3]);
            }
            if (b[3] == 9) {
                s.keyPageOffsets.push_back(b[5] | b[6] << 8);
            }
        }
        return s;
    }
    // The hex rows of a block of text (offset and bytes, blanks trimmed).
    static std::vector<std::string> rows(const std::string& text, const std::string& after = {}) {
        std::vector<std::string> out;
        std::istringstream lines(text);
        bool in = after.empty();
        for (std::string line; std::getline(lines, line);) {
            if (!in) {
                in = line.starts_with(after);
                continue;
            }
            const auto start = line.find_first_not_of(' ');
            if (start == std::string::npos || line.find(':') == std::string::npos ||
                !std::isxdigit(static_cast<unsigned char>(line[start]))) {
                if (!after.empty() && !out.empty()) {
                    break;
                }
                continue;
            }
            out.push_back(line.substr(start));
        }
        return out;
    }

    static platform::test::TempDir* documents_;
    sim::Simulator sim_{sim::Options{.dir = {}, .replyLatency = std::chrono::microseconds(0)}};
    std::ostringstream out_;
    std::ostringstream err_;
};

platform::test::TempDir* QuellixctlKeys::documents_ = nullptr;

TEST_F(QuellixctlKeys, UploadSendsTheBracketsInOrderAndTheDeviceHoldsTheImage) {
    sim_.plug(sim::Model::Mouse);
    library(platform::mouseDir(), {3, 1});
    input::MacroLibrary patterns(device::DeviceKind::Mouse, platform::mouseDir());
    ASSERT_TRUE(patterns.load().ok());
    ASSERT_TRUE(patterns.ensurePatterns(QUELLIX_DEFAULTS_DIR).ok());

    ASSERT_EQ(run({"macros", "mouse"}), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("0  m0  3 actions"));
    EXPECT_THAT(out_.str(), HasSubstr("1  m1  1 actions"));
    ASSERT_EQ(run({"macro-image", "mouse"}), 0) << err_.str();
    const auto image = rows(out_.str());
    ASSERT_EQ(image.size(), 3u); // 44 bytes
    EXPECT_THAT(image[0], ::testing::StartsWith("0000: aa 55 2c 00 02 00"));

    ASSERT_EQ(run({"--trace", "upload", "mouse"}), 0) << err_.str();
    // The device's state first (1, 3, 8 ..., 2), then the three brackets.
    EXPECT_EQ(sent().commands, (std::vector<int>{1, 3, 8, 2, 1, 23, 2, 1, 21, 2, 1, 9, 2}));
    EXPECT_EQ(sent().keyPageOffsets,
              (std::vector<int>{0, 56, 112, 168, 224, 280, 336, 392, 448, 504}));
    EXPECT_EQ(rows(sim_.dump(sim::Model::Mouse), "macro memory"), image);
    EXPECT_THAT(sim_.dump(sim::Model::Mouse),
                HasSubstr("pointer memory (3072 bytes, 2920 written)"));
}

TEST_F(QuellixctlKeys, TheKeyboardsKeyPageIsThreeBytesPerKey) {
    sim_.plug(sim::Model::Keyboard);
    ASSERT_EQ(run({"info", "keyboard"}), 0) << err_.str();
    const int keys = std::stoi(out_.str().substr(6 + 5 * 3, 2), nullptr, 16);
    ASSERT_EQ(run({"--trace", "upload", "keyboard"}), 0) << err_.str();
    EXPECT_EQ(sent().commands, (std::vector<int>{1, 3, 2, 1, 9, 2})); // no macros: no image
    EXPECT_EQ(sent().keyPageOffsets.size(), static_cast<std::size_t>((3 * keys + 55) / 56));
    ASSERT_EQ(run({"keys", "keyboard", "0", "--names"}), 0) << err_.str();
    EXPECT_THAT(out_.str(), HasSubstr("keyboard_key_Esc"));
}

TEST_F(QuellixctlKeys, AnImageTooLargeIsRefusedBeforeAnythingIsWritten) {
    sim_.plug(sim::Model::Mouse);
    library(platform::mouseDir(), {1019}); // 4098 bytes for 4096
    const auto before = sim_.dump(sim::Model::Mouse);
    ASSERT_EQ(run({"--trace", "upload", "mouse"}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("remove 1 action"));
    EXPECT_EQ(sent().commands, (std::vector<int>{1, 3, 8, 2})); // only the reads
    EXPECT_EQ(rows(sim_.dump(sim::Model::Mouse), "key page 0"), rows(before, "key page 0"));
    ASSERT_EQ(run({"macro-image", "mouse"}), 1);
    EXPECT_THAT(err_.str(), HasSubstr("refused"));
    ASSERT_EQ(run({"macros", "pad"}), 2);
}

} // namespace
} // namespace quellix::tools
