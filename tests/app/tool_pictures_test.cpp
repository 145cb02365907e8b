#include "app/tool_pictures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/os2_bitmap.h"

namespace velmaroon {
namespace {

// Every picture of the tool strip and the program's icon is there once, is read
// by the image layer as an icon of its size, and is a picture: opaque where it is
// drawn, transparent around it, and in more than one colour.
TEST(ToolPictures, EveryButtonAndTheProgramIconDecode) {
    std::set<int> ids;
    for (const ProgramPicture& p : programPictures()) {
        ids.insert(p.id);
        const DecodedImage d = decodeOs2Image(p.os2Icon, 0, 0);
        ASSERT_TRUE(d.ok) << p.name;
        EXPECT_EQ(d.kind, IconImage) << p.name;
        EXPECT_EQ(d.pixels.width, p.size) << p.name;
        EXPECT_EQ(d.pixels.height, p.size) << p.name;
        int opaque = 0, transparent = 0;
        std::set<std::uint32_t> colours;
        for (std::uint32_t px : d.pixels.argb) {
            if ((px >> 24) == 0xFF) {
                ++opaque;
                colours.insert(px);
            } else {
                ++transparent;
            }
        }
        EXPECT_GT(opaque, p.size * p.size / 5) << p.name;
        EXPECT_GT(transparent, 0) << p.name;
        EXPECT_GT(colours.size(), 3u) << p.name;
        // The PNG beside it is a PNG.
        ASSERT_GE(p.png.size(), 8u);
        EXPECT_EQ(p.png[1], 'P');
    }
    EXPECT_EQ(ids, (std::set<int>{1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 3000}));
}

// The compiled pictures are the committed files (the generator wrote both).
TEST(ToolPictures, CompiledBytesMatchTheResourceFiles) {
    for (const ProgramPicture& p : programPictures()) {
        const std::string path = std::string(VELMAROON_SOURCE_DIR) + "/src/app/resources/icons/" +
                                 std::to_string(p.id) + "_" + p.name + ".ico";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(std::equal(file.begin(), file.end(), p.os2Icon.begin(), p.os2Icon.end())) << path;
    }
}

TEST(ToolPictures, RegisteredAsIconResources) {
    registerProgramPictures();
    EXPECT_EQ(imageSize(imageFromResource(IconImage, 1007)), (ImageSize{22, 22}));
    EXPECT_EQ(imageSize(imageFromResource(IconImage, 3000)), (ImageSize{32, 32}));
}

}  // namespace
}  // namespace velmaroon
