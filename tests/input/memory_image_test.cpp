#include "quellix/input/memory_image.h"

#include "result_print.h"

#include <gtest/gtest.h>

namespace quellix::input {
namespace {

ImageBlock actions(std::size_t n) {
    ImageBlock block;
    for (std::size_t i = 0; i < n; ++i) {
        block.push_back({static_cast<std::uint8_t>(i + 1), 0, 0x8A, 0x04});
    }
    return block;
}

std::size_t u16(const MemoryImage& image, std::size_t at) {
    return image[at] | image[at + 1] << 8;
}

TEST(MemoryImage, Layout) {
    const std::vector<ImageBlock> one = {actions(0)};
    const auto empty = buildMemoryImage(one, 4096);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->size(), 22u);
    EXPECT_EQ((*empty)[0], 0xAA);
    EXPECT_EQ((*empty)[1], 0x55);
    EXPECT_EQ(u16(*empty, 2), 22u);
    EXPECT_EQ(u16(*empty, 4), 1u);
    EXPECT_EQ(u16(*empty, 16), 18u);
    EXPECT_EQ(u16(*empty, 18), 0u);

    const std::vector<ImageBlock> two = {actions(3), actions(1)};
    const auto image = buildMemoryImage(two, 4096);
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image->size(), 44u);
    EXPECT_EQ(u16(*image, 16), 20u);
    EXPECT_EQ(u16(*image, 18), 36u);
    EXPECT_EQ(u16(*image, 20), 3u);
    EXPECT_EQ((*image)[24], 1); // first action's delay
    EXPECT_EQ((*image)[26], 0x8A);
    EXPECT_EQ(u16(*image, 36), 1u);
    EXPECT_EQ((*image)[40], 1);
}

TEST(MemoryImage, CapacityIsCheckedToTheByte) {
    // 16 + 6 + 4 x 26 = 126 and 130 bytes.
    const std::vector<ImageBlock> fits = {actions(26)};
    ASSERT_EQ(imageSize(std::vector<std::size_t>{26}), 126u);
    EXPECT_TRUE(buildMemoryImage(fits, 126).ok());
    const std::vector<ImageBlock> exact = {actions(25), {}};
    ASSERT_EQ(imageSize(std::vector<std::size_t>{25, 0}), 128u);
    EXPECT_TRUE(buildMemoryImage(exact, 128).ok());

    const std::vector<ImageBlock> over = {actions(27)};
    ASSERT_EQ(imageSize(std::vector<std::size_t>{27}), 130u);
    const auto refused = buildMemoryImage(over, 128);
    EXPECT_EQ(refused.result(), Status::TooLarge);
    EXPECT_NE(refused.result().detail().find("remove 1 action"), std::string::npos)
        << refused.result().describe();
    EXPECT_EQ(actionsToRemove(130, 128), 1u);
    EXPECT_EQ(actionsToRemove(136, 128), 3u);
    EXPECT_EQ(actionsToRemove(128, 128), 0u);
}

TEST(MemoryImage, CapacityNeedsAReadInformationBlock) {
    device::DeviceInfoBlock info{};
    EXPECT_FALSE(macroCapacity(info));
    info[0] = 2;
    EXPECT_EQ(macroCapacity(info), 0u); // read, and no memory
    info[6] = 32;
    info[7] = 24;
    EXPECT_EQ(macroCapacity(info), 4096u);
    EXPECT_EQ(patternCapacity(info), 3072u);
}

TEST(MemoryImage, AMalformedActionRefusesTheBlockNamingIt) {
    MacroFile file{"burst", {"5,0,138,4,1,keyboard_key_A", "5,0,138"}};
    const auto block = blockOf(file, "macro 'burst'");
    EXPECT_EQ(block.result(), Status::BadFile);
    EXPECT_NE(block.result().detail().find("macro 'burst', action 2"), std::string::npos)
        << block.result().describe();
}

} // namespace
} // namespace quellix::input
