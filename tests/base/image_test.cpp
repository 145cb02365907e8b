// Image handles: shared nodes, release, self-assignment, resources and files.
#include <gtest/gtest.h>
#include "support/scratch_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "base/image.h"
#include "base/strings.h"

namespace velmaroon {
namespace {

// Fills a w by h picture with one colour. The vector gets exactly w * h values, since make gives
// system handle 0 to pixels that do not match their size.
ImagePixels solid(int w, int h, std::uint32_t argb) {
    return {w, h, std::vector<std::uint32_t>(std::size_t(w * h), argb)};
}

TEST(ImageHandle, CopiesShareOneNodeThatGoesWithTheLastHandle) {
    // The count covers the whole process, so each check compares with the count at the start and
    // not with zero: a node still held elsewhere does not disturb it.
    const int before = imageNodeCount();
    {
        Image a = Image::make(BitmapImage, solid(4, 3, 0xFF112233));
        EXPECT_EQ(imageNodeCount(), before + 1);
        Image b = a;
        Image c;
        c = b;
        EXPECT_EQ(imageNodeCount(), before + 1) << "copies share the node";
        EXPECT_EQ(imageSystemHandle(a), imageSystemHandle(c));
        EXPECT_EQ(imageSize(c), (ImageSize{4, 3}));
        EXPECT_EQ(imageKind(c), BitmapImage);
        // Assigning an empty image gives up a handle. After a and b, only c is left, and reading a
        // pixel through it shows that the node does not depend on the handle that made it.
        a = Image();
        b = Image();
        EXPECT_EQ(imageNodeCount(), before + 1) << "one handle still holds it";
        EXPECT_EQ(c.pixels()->argb[0], 0xFF112233u);
    }
    EXPECT_EQ(imageNodeCount(), before) << "released once, by the last handle";
}

TEST(ImageHandle, SelfAssignmentAndAssigningOverTheLastHandle) {
    const int before = imageNodeCount();
    Image a = Image::make(IconImage, solid(2, 2, 0xFF000000));
    // The reference makes this a real self-assignment without writing a = a. An assignment that
    // released the old node before taking the new one would destroy the only node here.
    const Image& alias = a;
    a = alias;
    EXPECT_EQ(imageNodeCount(), before + 1);
    EXPECT_EQ(imageSize(a), (ImageSize{2, 2}));
    Image b = Image::make(BitmapImage, solid(1, 1, 0xFFFFFFFF));
    a = b;  // a's old node had no other handle
    // Two nodes existed just before the assignment, the icon and the 1 x 1 bitmap. The icon's went
    // with its last handle, so the count is one above the start again.
    EXPECT_EQ(imageNodeCount(), before + 1);
    EXPECT_EQ(imageKind(a), BitmapImage);
    // A move hands the node over: the source becomes empty and the count stays the same.
    Image moved = std::move(a);
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(imageNodeCount(), before + 1);
}

TEST(ImageHandle, EmptyAndFailedImages) {
    EXPECT_TRUE(Image().isEmpty());
    EXPECT_EQ(imageSize(Image()), (ImageSize{0, 0}));
    EXPECT_EQ(imageKind(Image()), 0);
    EXPECT_EQ(imageSystemHandle(Image()), 0u);
    // A failed image differs from an empty one: it is not empty, yet its handle is 0, its size 0 x
    // 0 and its pixels null. Callers that need a usable picture must therefore look at more than
    // isEmpty.
    const Image failed = Image::make(BitmapImage, ImagePixels{});
    EXPECT_FALSE(failed.isEmpty());
    EXPECT_EQ(imageSystemHandle(failed), 0u);
    EXPECT_EQ(imageSize(failed), (ImageSize{0, 0}));
    EXPECT_EQ(failed.pixels(), nullptr);
    // Pixels that do not fill the size are not an image.
    EXPECT_EQ(imageSystemHandle(Image::make(BitmapImage, {3, 3, std::vector<std::uint32_t>(4)})), 0u);
}

TEST(ImageHandle, ResourcesOfTheProgramAndOfTheSystem) {
    // A 2 x 1 bitmap of 24 bits per pixel with the short header: red, blue.
    static const std::uint8_t bitmap[] = {'B', 'M', 32, 0, 0, 0, 0, 0,  0, 0, 26, 0,   0,   0, 12, 0, 0,
                                          0,   2,   0,  1, 0, 1, 0, 24, 0, 0, 0,  255, 255, 0, 0,  0, 0};
    // The pixels start at byte 26, after 14 bytes of file header and 12 of short header. Each is
    // stored blue, green, red, so 0, 0, 255 is red; the row's 6 bytes are padded to 8, a multiple
    // of four.
    registerImageResource(7001, bitmap);
    const Image picture = imageFromResource(BitmapImage, 7001);
    EXPECT_EQ(imageKind(picture), BitmapImage);
    ASSERT_EQ(imageSize(picture), (ImageSize{2, 1}));
    // The file holds no alpha at 24 bits per pixel, so the reader sets it to 0xFF, opaque.
    EXPECT_EQ(picture.pixels()->argb[0], 0xFFFF0000u);
    EXPECT_EQ(picture.pixels()->argb[1], 0xFF0000FFu);
    // A bitmap is no pointer resource; an unknown id fails; a bad kind gives nothing.
    EXPECT_EQ(imageSystemHandle(imageFromResource(PointerImage, 7001)), 0u);
    EXPECT_EQ(imageSystemHandle(imageFromResource(BitmapImage, 7999)), 0u);
    EXPECT_TRUE(imageFromResource(9, 7001).isEmpty());

    // The system's pictures are none of the program's.
    EXPECT_EQ(imageKind(imageFromResource(SystemPointer, 3)), SystemPointer);
    EXPECT_EQ(imageSystemHandle(imageFromResource(SystemBitmap, 3)), 0u);
}

TEST(ImageFile, RealBitmapsAndRefusedFiles) {
    const std::string data = VELMAROON_TEST_DATA;
    // Without a file name, whether by a default String or an empty text, the result is the empty
    // image and not a failed one.
    EXPECT_TRUE(imageFromFile(String()).isEmpty());
    EXPECT_TRUE(imageFromFile(String("")).isEmpty());

    const Image real = imageFromFile(String(data + "/os2_24bit.bmp"));
    EXPECT_EQ(imageKind(real), BitmapImage);
    EXPECT_EQ(imageSize(real), (ImageSize{3, 2}));

    const std::string scratch = scratchPath("velmaroon_twenty.bmp");
    std::ofstream(scratch, std::ios::binary) << std::string(20, 'B');
    // Too short, not a bitmap, and missing: each gives a failed image that is not empty, which
    // sets it apart from the case without a name.
    for (const std::string& name : {scratch, data + "/tekst.bmp", data + "/no_such_file.bmp"}) {
        const Image refused = imageFromFile(String(name));
        EXPECT_FALSE(refused.isEmpty()) << name;
        EXPECT_EQ(imageSystemHandle(refused), 0u) << name;
        EXPECT_EQ(imageSize(refused), (ImageSize{0, 0})) << name;
    }
}

// The reason of a refusal, for the message the user gets; a FIFO in the file's
// place is refused at once instead of waiting for a writer.
TEST(ImageFile, ARefusedFileSaysWhy) {
    const std::string data = VELMAROON_TEST_DATA;
    const std::string twenty = scratchPath("velmaroon_twenty_bytes.bmp");
    std::ofstream(twenty, std::ios::binary) << std::string(20, 'B');
    const std::string pipe = scratchPath("velmaroon_pipe.bmp");
    ::unlink(pipe.c_str());
    // mkfifo fails if the name already exists, hence the unlink before it. Nothing opens the pipe
    // for writing, so a reader that waited for a writer would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct Case {
        std::string name;
        ImageRefusal refusal;
    } cases[] = {
        {data + "/win_v5_24bit.bmp", ImageRefusal::None},
        {data + "/no_such_file.bmp", ImageRefusal::Unreadable},
        {data, ImageRefusal::Unreadable},
        {pipe, ImageRefusal::Unreadable},
        {twenty, ImageRefusal::TooShort},
        {data + "/tekst.bmp", ImageRefusal::NotAnImage},
        {data + "/win_v3_8bit_rle.bmp", ImageRefusal::Compressed},
    };
    for (const Case& c : cases) {
        // The start value is one that no case expects, so the None case passes only if
        // imageFromFile also writes the reason on success.
        ImageRefusal refusal = ImageRefusal::Damaged;
        const Image image = imageFromFile(String(c.name), &refusal);
        EXPECT_EQ(refusal, c.refusal) << c.name;
        EXPECT_EQ(imageSize(image), c.refusal == ImageRefusal::None ? (ImageSize{3, 2}) : ImageSize{}) << c.name;
        if (c.refusal != ImageRefusal::None) {
            const std::string text = imageRefusalText(c.refusal);
            EXPECT_GT(text.size(), 20u) << c.name;
            EXPECT_EQ(text.back(), '.') << text;
        }
    }
    // The text is a C string, so STREQ compares the characters, where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(imageRefusalText(ImageRefusal::Compressed),
                 "De bitmap is gecomprimeerd; sla hem in een tekenprogramma ongecomprimeerd op.");
    ::unlink(pipe.c_str());
}

}  // namespace
}  // namespace velmaroon
