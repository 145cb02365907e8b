/*
 * Checks that the embedded map picture equals its source file byte for byte, and that an unknown
 * name gives an empty result.
 */
#include "app/embedded_resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace velmaroon {
namespace {

TEST(EmbeddedResources, HoldTheResourceFilesByteForByte) {
    const auto map = embeddedResource("builtin_map.bmp");
    std::ifstream file(VELMAROON_SOURCE_DIR "/src/app/resources/builtin_map.bmp", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    // std::equal below reads bytes for the length of map, so the sizes must agree first.
    ASSERT_EQ(map.size(), bytes.size());
    EXPECT_TRUE(std::equal(map.begin(), map.end(), bytes.begin()));
    EXPECT_TRUE(embeddedResource("no such picture").empty());
}

}  // namespace
}  // namespace velmaroon
