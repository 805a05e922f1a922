// Save to device against the simulated firmware, frame by frame.

#include "quellix/input/upload.h"

#include "quellix/device/session_connect.h"
#include "quellix/sim/simulator.h"

#include "result_print.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace quellix::input {
namespace {

using device::DeviceKind;
using platform::test::TempDir;
using platform::test::writeBytes;
using sim::Model;

struct Frame {
    std::uint8_t command;
    std::uint8_t length;
    std::uint16_t offset;
    friend bool operator==(const Frame&, const Frame&) = default;
};

std::ostream& operator<<(std::ostream& out, const Frame& f) {
    return out << "{" << int(f.command) << " len " << int(f.length) << " @" << f.offset << "}";
}

std::string macroFile(int actions) {
    std::string text = "[MACROACTIONCOUNT]\ncount=" + std::to_string(actions) + "\n[MACROACTION]\n";
    for (int i = 0; i < actions; ++i) {
        text +=
            std::to_string(i) + "=5,0,138," + std::to_string(4 + i % 20) + ",1,keyboard_key_A\n";
    }
    return text;
}

class Upload : public ::testing::Test {
protected:
    void SetUp() override {
        using namespace std::chrono_literals;
        sim_ = std::make_unique<sim::Simulator>(sim::Options{.dir = {}, .replyLatency = 0us});
    }
    void TearDown() override { device::disconnectSession(session_); }

    void connect(Model model, DeviceKind kind) {
        sim_->plug(model);
        session_.hid.source = hid::DeviceSource::simulator(sim_->dir());
        session_.setIdentity(device::identityOf(kind));
        ASSERT_TRUE(device::connectSession(session_, kind));
        ASSERT_TRUE(session_.beginTransfer().ok());
        ASSERT_TRUE(session_.readDeviceInfo(info_).ok());
        ASSERT_TRUE(session_.endTransfer().ok());
        model_ = model;
    }

    // A library of macros with these action counts, and (mouse) four patterns
    // of 30 steps.
    MacroLibrary library(DeviceKind kind, std::vector<int> counts) {
        std::string catalogue =
            "[MACROCOUNT]\ncount=" + std::to_string(counts.size()) + "\n[MACRONAME]\n";
        for (std::size_t i = 0; i < counts.size(); ++i) {
            catalogue += std::to_string(i) + "=m" + std::to_string(i) + "\n";
            writeBytes(dir_ / ("m" + std::to_string(i) + ".mac"), macroFile(counts[i]));
        }
        if (kind == DeviceKind::Mouse) {
            catalogue += "[CURSORCOUNT]\ncount=4\n[CURSORNAME]\n0=p1\n1=p2\n2=p3\n3=p4\n";
            for (int p = 1; p <= 4; ++p) {
                writeBytes(dir_ / ("p" + std::to_string(p) + ".cur"), macroFile(180));
            }
        }
        writeBytes(dir_ / (std::string(macroCatalogueName(kind))), catalogue);
        MacroLibrary lib(kind, dir_.path());
        EXPECT_TRUE(lib.load().ok());
        return lib;
    }

    std::vector<Frame> framesOf(const std::function<void()>& action) {
        const std::size_t before = sim_->stats(model_).framesReceived;
        action();
        const auto log = sim_->stats(model_).requestLog;
        const std::size_t count = sim_->stats(model_).framesReceived - before;
        std::vector<Frame> frames;
        for (std::size_t i = log.size() - std::min(count, log.size()); i < log.size(); ++i) {
            frames.push_back(
                {log[i][3], log[i][4], static_cast<std::uint16_t>(log[i][5] | (log[i][6] << 8))});
        }
        return frames;
    }

    static std::vector<Frame> chunks(std::uint8_t command, std::uint16_t base, std::size_t total) {
        std::vector<Frame> frames;
        for (std::size_t c = 0; c < total; c += 56) {
            frames.push_back({command,
                              static_cast<std::uint8_t>(std::min<std::size_t>(56, total - c)),
                              static_cast<std::uint16_t>(base + c)});
        }
        return frames;
    }

    TempDir dir_;
    std::unique_ptr<sim::Simulator> sim_;
    device::DeviceSession session_;
    device::DeviceInfoBlock info_{};
    Model model_ = Model::Mouse;
};

TEST_F(Upload, MouseSendsPatternsMacrosThenTheKeyPageInTheirBrackets) {
    connect(Model::Mouse, DeviceKind::Mouse);
    const MacroLibrary lib = library(DeviceKind::Mouse, {3, 1});
    KeyPages pages{};
    for (auto& page : pages) {
        page = builtInMouseDefaults();
    }
    setSlot(pages[0], 3, {0x13, 3, 0});
    setSlot(pages[1], 0, {0x10, 0x02, 0});
    const auto plan = planUpload(lib, info_, KeySource{&pages, 0, 0});
    ASSERT_TRUE(plan.ok()) << plan.result().describe();
    ASSERT_EQ(plan->macroImage.size(), 44u);
    ASSERT_EQ(plan->patternImage.size(), 16u + 4 * (6 + 4 * 180));

    const auto frames = framesOf([&] { ASSERT_TRUE(runUpload(session_, *plan).ok()); });
    std::vector<Frame> expected = {{1, 0, 0}};
    for (const Frame& f : chunks(23, 0, plan->patternImage.size()))
        expected.push_back(f);
    expected.push_back({2, 0, 0});
    expected.push_back({1, 0, 0});
    for (const Frame& f : chunks(21, 0, 44))
        expected.push_back(f);
    expected.push_back({2, 0, 0});
    expected.push_back({1, 0, 0});
    for (const Frame& f : chunks(9, 0, 512))
        expected.push_back(f); // 10 frames from 0 to 504
    expected.push_back({2, 0, 0});
    EXPECT_EQ(frames, expected);

    EXPECT_EQ(sim_->memory(Model::Mouse, sim::Region::Macro, 0, 44), plan->macroImage);
    EXPECT_EQ(sim_->memory(Model::Mouse, sim::Region::Pointer, 0, plan->patternImage.size()),
              plan->patternImage);
    // The device keeps the page proper; the bytes after it came from the
    // host's copy of page 1 (the chunk at 112 carries byte 126 at 14).
    const auto keys = sim_->memory(Model::Mouse, sim::Region::KeyPages, 0, 126);
    EXPECT_EQ(keys[9], 0x13); // slot 3 of page 0
    const auto log = sim_->stats(Model::Mouse).requestLog;
    const auto chunk = std::find_if(log.begin(), log.end(), [](const auto& r) {
        return r[3] == 9 && (r[5] | r[6] << 8) == 112;
    });
    ASSERT_NE(chunk, log.end());
    EXPECT_EQ((*chunk)[8 + 14], 0x10);
    EXPECT_EQ((*chunk)[8 + 15], 0x02);
}

TEST_F(Upload, AnImageTooLargeForTheDeviceSendsNothing) {
    connect(Model::Mouse, DeviceKind::Mouse);
    // 4096 bytes of macro memory: 16 + 6 + 4 x 1019 = 4098.
    const MacroLibrary lib = library(DeviceKind::Mouse, {1019});
    KeyPages pages{};
    PlanRefusal refusal;
    const auto frames = framesOf([&] {
        const auto plan = planUpload(lib, info_, KeySource{&pages, 0, 0}, &refusal);
        EXPECT_EQ(plan.result(), Status::TooLarge);
        EXPECT_NE(plan.result().detail().find("remove 1 action"), std::string::npos)
            << plan.result().describe();
    });
    EXPECT_TRUE(frames.empty());
    EXPECT_EQ(refusal.actionsToRemove, 1u);
}

TEST_F(Upload, KeysOnMissingMacrosOrPatternsAreRefusedByName) {
    connect(Model::Mouse, DeviceKind::Mouse);
    const MacroLibrary lib = library(DeviceKind::Mouse, {2, 2});
    KeyPages pages{};
    pages[0] = builtInMouseDefaults();
    setSlot(pages[0], 4, {0x70, 1, 0});
    EXPECT_TRUE(planUpload(lib, info_, KeySource{&pages, 0, 0}).ok());
    setSlot(pages[0], 4, {0x71, 2, 3});
    const auto macro = planUpload(lib, info_, KeySource{&pages, 0, 0});
    EXPECT_EQ(macro.result(), Status::BadArgument);
    EXPECT_NE(macro.result().detail().find("key slot 4 plays macro 3"), std::string::npos)
        << macro.result().describe();
    setSlot(pages[0], 4, {0x72, 4, 0});
    EXPECT_EQ(planUpload(lib, info_, KeySource{&pages, 0, 0}).result(), Status::BadArgument);
    // A device that was never read has no known memory.
    setSlot(pages[0], 4, {0x72, 3, 0});
    EXPECT_EQ(planUpload(lib, device::DeviceInfoBlock{}, KeySource{&pages, 0, 0}).result(),
              Status::NotConnected);
}

TEST_F(Upload, ThePatternPageSendsThePatternsAloneOrSaysWhyNot) {
    connect(Model::Mouse, DeviceKind::Mouse);
    const MacroLibrary lib = library(DeviceKind::Mouse, {2});
    const auto image = planPatternUpload(lib, info_);
    ASSERT_TRUE(image.ok()) << image.result().describe();
    ASSERT_EQ(image->size(), 16u + 4 * (6 + 4 * 180));
    const auto frames = framesOf([&] { ASSERT_TRUE(runPatternUpload(session_, *image).ok()); });
    std::vector<Frame> expected = {{1, 0, 0}};
    for (const Frame& f : chunks(23, 0, image->size()))
        expected.push_back(f);
    expected.push_back({2, 0, 0});
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(sim_->memory(Model::Mouse, sim::Region::Pointer, 0, image->size()), *image);

    // A device with less room for patterns (8 x 128 bytes): refused with
    // the actions to remove, before a frame is sent.
    device::DeviceInfoBlock small = info_;
    small[7] = 8;
    const auto refused = planPatternUpload(lib, small);
    EXPECT_EQ(refused.result(), Status::TooLarge);
    EXPECT_NE(refused.result().detail().find("remove 475 actions"), std::string::npos)
        << refused.result().describe();
    EXPECT_EQ(planPatternUpload(lib, device::DeviceInfoBlock{}).result(), Status::NotConnected);
}

TEST_F(Upload, TheFirstFailureStopsTheSequence) {
    connect(Model::Keyboard, DeviceKind::Keyboard);
    const MacroLibrary lib = library(DeviceKind::Keyboard, {2});
    KeyPages pages{};
    const auto plan = planUpload(lib, info_, KeySource{&pages, 0, info_[5]});
    ASSERT_TRUE(plan.ok());
    sim_->replyWithStatus(Model::Keyboard, 0xFF, 1);
    std::vector<UploadStep> steps;
    const auto frames = framesOf([&] {
        const Result r = runUpload(session_, *plan,
                                   [&](UploadStep step, const Result&) { steps.push_back(step); });
        EXPECT_EQ(r, Status::Rejected);
        EXPECT_NE(r.detail().find("sending the macros"), std::string::npos) << r.describe();
    });
    EXPECT_EQ(steps, std::vector<UploadStep>{UploadStep::MacroImage});
    EXPECT_EQ(frames, (std::vector<Frame>{{1, 0, 0}}));
}

TEST_F(Upload, TheKeyboardSendsThreeBytesPerKey) {
    connect(Model::Keyboard, DeviceKind::Keyboard);
    const std::size_t keys = info_[5];
    session_.blockLength = static_cast<std::uint16_t>(3 * keys);
    const MacroLibrary lib = library(DeviceKind::Keyboard, {});
    KeyPages pages{};
    setSlot(pages[0], 7, {0x30, 0xE9, 0x00});
    const auto plan = planUpload(lib, info_, KeySource{&pages, 0, keys});
    ASSERT_TRUE(plan.ok());
    EXPECT_TRUE(plan->macroImage.empty()); // no macros: no image
    const auto frames = framesOf([&] { ASSERT_TRUE(runUpload(session_, *plan).ok()); });
    std::vector<Frame> expected = {{1, 0, 0}};
    for (const Frame& f : chunks(9, 0, 3 * keys))
        expected.push_back(f);
    expected.push_back({2, 0, 0});
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(sim_->memory(Model::Keyboard, sim::Region::KeyPages, 21, 3),
              (std::vector<std::uint8_t>{0x30, 0xE9, 0x00}));
}

} // namespace
} // namespace quellix::input
