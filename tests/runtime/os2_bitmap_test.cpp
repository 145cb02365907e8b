// The OS/2 bitmap reader on files made by netpbm (ppmtobmp -os2) and on small
// files built here: the long header form, bitmap arrays, icons and pointers, and
// broken files of every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/os2_bitmap.h"

namespace velmaroon {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(VELMAROON_TEST_DATA) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = std::uint8_t(v), b.at(at + 1) = std::uint8_t(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}

// A file header and a long (cbFix 40) info header of a 1-bit mask or bitmap of
// w x h with a two-entry colour table (black, white) at offset `at` of b.
void longHeader(Bytes& b, std::size_t at, const char type[2], std::uint32_t w, std::uint32_t h, std::uint32_t bits,
                std::uint32_t bitsOffset, std::uint32_t entries) {
    if (b.size() < at + 14 + 40 + 4 * entries) b.resize(at + 14 + 40 + 4 * entries);
    b[at] = std::uint8_t(type[0]), b[at + 1] = std::uint8_t(type[1]);
    put32(b, at + 10, bitsOffset);
    put32(b, at + 14, 40);
    put32(b, at + 18, w);
    put32(b, at + 22, h);
    put16(b, at + 26, 1);
    put16(b, at + 28, std::uint16_t(bits));
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t v = i == 0 ? 0 : 0xFF;
        b[at + 54 + 4 * i] = v, b[at + 55 + 4 * i] = v, b[at + 56 + 4 * i] = v;
    }
}

// A 4 x 2 bitmap of 8 bits per pixel with the long header: pixel (x, y) has
// colour entry x + 4y, entry i being grey 30i.
Bytes longBitmap() {
    Bytes b(14 + 40 + 8 * 4 + 8);
    longHeader(b, 0, "BM", 4, 2, 8, 14 + 40 + 32, 0);
    put32(b, 14 + 32, 8);  // colours used
    for (int i = 0; i < 8; ++i) b[54 + 4 * i] = b[55 + 4 * i] = b[56 + 4 * i] = std::uint8_t(30 * i);
    for (int i = 0; i < 8; ++i) b[86 + i] = std::uint8_t(i);
    return b;
}

// A bitmap array of two 1 x 1 bitmaps of 24 bits per pixel: black for a 640 x 480
// screen, white for 1024 x 768.
Bytes bitmapArray() {
    const std::size_t second = 14 + 14 + 12;
    Bytes b(2 * second + 8);
    auto version = [&](std::size_t at, std::uint32_t next, std::uint16_t cx, std::uint16_t cy, std::uint8_t grey,
                       std::size_t bitsAt) {
        b[at] = 'B', b[at + 1] = 'A';
        put32(b, at + 6, next);
        put16(b, at + 10, cx);
        put16(b, at + 12, cy);
        const std::size_t f = at + 14;
        b[f] = 'B', b[f + 1] = 'M';
        put32(b, f + 10, std::uint32_t(bitsAt));
        put32(b, f + 14, 12);
        put16(b, f + 18, 1), put16(b, f + 20, 1), put16(b, f + 22, 1), put16(b, f + 24, 24);
        b[bitsAt] = b[bitsAt + 1] = b[bitsAt + 2] = grey;
    };
    version(0, std::uint32_t(second), 640, 480, 0x00, 2 * second);
    version(second, 0, 1024, 768, 0xFF, 2 * second + 4);
    return b;
}

// An icon or pointer of 8 x 2 pixels: the mask (XOR rows then AND rows) and, for
// the colour forms, a 24-bit colour bitmap of pure red.
Bytes pointerFile(const char type[2], bool colour) {
    const std::size_t maskHeader = 0, colourHeader = 14 + 40 + 8;
    const std::size_t maskBits = colour ? colourHeader + 14 + 40 : colourHeader;
    const std::size_t colourBits = maskBits + 4 * 4;
    Bytes b(colour ? colourBits + 2 * 24 : maskBits + 16);
    longHeader(b, maskHeader, type, 8, 4, 1, std::uint32_t(maskBits), 2);
    // XOR rows 0, 1 then AND rows 2, 3: AND set on the left half (transparent there),
    // XOR set in the two middle pixels of the right half of row 0.
    b[maskBits + 0] = 0x0C, b[maskBits + 4] = 0x00, b[maskBits + 8] = 0xF0, b[maskBits + 12] = 0xF0;
    if (colour) {
        longHeader(b, colourHeader, type, 8, 2, 24, std::uint32_t(colourBits), 0);
        b.resize(colourBits + 2 * 24);
        for (std::size_t i = 0; i < 16; ++i) b[colourBits + 3 * i + 2] = 0xFF;
    }
    return b;
}

TEST(Os2Bitmap, ReadsNetpbmFilesOfEveryDepth) {
    // 3 x 2: top row red, green, blue; bottom row white, black, (128, 64, 32).
    const std::uint32_t expected[6] = {0xFFFFFFFF, 0xFF000000, 0xFF804020, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (const char* name : {"os2_24bit.bmp", "os2_8bit.bmp", "os2_4bit.bmp"}) {
        const DecodedImage image = decodeOs2Image(readFile(name), 1024, 768);
        ASSERT_TRUE(image.ok) << name;
        EXPECT_EQ(image.kind, BitmapImage);
        ASSERT_EQ(image.pixels.width, 3);
        ASSERT_EQ(image.pixels.height, 2);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(image.pixels.argb[std::size_t(i)], expected[i]) << name << " pixel " << i;
    }
    const DecodedImage mono = decodeOs2Image(readFile("os2_1bit.bmp"), 0, 0);
    ASSERT_TRUE(mono.ok);
    EXPECT_EQ(mono.pixels.width, 9);
    // Bottom row: three black, three white, three black.
    for (int x = 0; x < 9; ++x) EXPECT_EQ(mono.pixels.argb[std::size_t(x)], x / 3 == 1 ? 0xFFFFFFFFu : 0xFF000000u) << x;
}

TEST(Os2Bitmap, ReadsTheLongHeaderForm) {
    const DecodedImage image = decodeOs2Image(longBitmap(), 0, 0);
    ASSERT_TRUE(image.ok);
    ASSERT_EQ(image.pixels.argb.size(), 8u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(image.pixels.argb[std::size_t(i)] & 0xFF, std::uint32_t(30 * i));
}

TEST(Os2Bitmap, BitmapArrayTakesTheVersionOfTheScreen) {
    const Bytes file = bitmapArray();
    struct Case {
        int w, h;
        std::uint32_t pixel;
    };
    for (const Case& c : {Case{1024, 768, 0xFFFFFFFF}, Case{640, 480, 0xFF000000}, Case{800, 600, 0xFF000000}}) {
        const DecodedImage image = decodeOs2Image(file, c.w, c.h);
        ASSERT_TRUE(image.ok) << c.w;
        EXPECT_EQ(image.pixels.argb[0], c.pixel) << c.w << " x " << c.h;
    }
    // A next-header offset that points back to itself ends the walk.
    Bytes looping = file;
    put32(looping, 40 + 6, 40);
    EXPECT_TRUE(decodeOs2Image(looping, 1, 1).ok);
}

TEST(Os2Bitmap, IconsAndPointers) {
    struct Case {
        const char* type;
        bool colour;
        int kind;
        bool pointerShape;
    };
    const Case cases[] = {{"IC", false, IconImage, false}, {"CI", true, IconImage, false},
                          {"PT", false, PointerImage, true}, {"CP", true, PointerImage, false}};
    for (const Case& c : cases) {
        const DecodedImage image = decodeOs2Image(pointerFile(c.type, c.colour), 0, 0);
        ASSERT_TRUE(image.ok) << c.type;
        EXPECT_EQ(image.kind, c.kind) << c.type;
        EXPECT_EQ(image.pointerShape, c.pointerShape) << c.type;
        ASSERT_EQ(image.pixels.width, 8);
        ASSERT_EQ(image.pixels.height, 2) << "half the mask's height";
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t p = image.pixels.argb[std::size_t(x)];
            if (x < 4) EXPECT_EQ(p >> 24, 0u) << c.type << " transparent at " << x;
            else if (c.colour) EXPECT_EQ(p, 0xFFFF0000u) << c.type << " at " << x;
            else EXPECT_EQ(p, (x == 4 || x == 5) ? 0xFFFFFFFFu : 0xFF000000u) << c.type << " at " << x;
        }
    }
}

TEST(Os2Bitmap, RefusesBrokenFiles) {
    const Bytes real = readFile("os2_24bit.bmp");
    auto changed = [&](auto change) {
        Bytes b = real;
        change(b);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"20 bytes", Bytes(real.begin(), real.begin() + 20)},
        {"a text file", readFile("tekst.bmp")},
        {"empty", Bytes{}},
        {"cut short", Bytes(real.begin(), real.end() - 1)},
        {"bits offset past the end", changed([](Bytes& b) { put32(b, 10, 5000); })},
        {"bits offset at the end", changed([](Bytes& b) { put32(b, 10, std::uint32_t(b.size())); })},
        {"bits offset near 4 GB", changed([](Bytes& b) { put32(b, 10, 0xFFFFFFF0); })},
        {"huge dimensions", changed([](Bytes& b) { put16(b, 18, 0xFFFF), put16(b, 20, 0xFFFF); })},
        {"wide but short file", changed([](Bytes& b) { put16(b, 18, 30000); })},
        {"zero width", changed([](Bytes& b) { put16(b, 18, 0); })},
        {"two planes", changed([](Bytes& b) { put16(b, 22, 2); })},
        {"odd depth", changed([](Bytes& b) { put16(b, 24, 7); })},
        {"header size 13", changed([](Bytes& b) { put32(b, 14, 13); })},
        {"header size past the end", changed([](Bytes& b) { put32(b, 14, 64); })},
        {"unknown type", changed([](Bytes& b) { b[0] = 'X'; })},
        {"long header, 4 G pixels", [] {
             Bytes b = longBitmap();
             put32(b, 18, 0x10000), put32(b, 22, 0x10000);
             return b;
         }()},
        {"long header, image size past the end", [] {
             Bytes b = longBitmap();
             put32(b, 14 + 20, 100000);
             return b;
         }()},
        {"long header, compressed", [] {
             Bytes b = longBitmap();
             put32(b, 14 + 16, 1);
             return b;
         }()},
        {"colour table past the end", [] {
             Bytes b = longBitmap();
             put32(b, 14 + 32, 0);  // 256 entries
             return b;
         }()},
        {"array pointing past the end", [] {
             Bytes b = bitmapArray();
             put32(b, 6, 0xFFFFFF00);
             b.resize(30);
             return b;
         }()},
        {"colour icon without its colour bitmap", [] {
             Bytes b = pointerFile("CI", true);
             b.resize(14 + 40 + 8 + 10);
             return b;
         }()},
        {"colour icon of another size", [] {
             Bytes b = pointerFile("CP", true);
             put32(b, 14 + 40 + 8 + 18, 9);
             return b;
         }()},
        {"mask of odd height", [] {
             Bytes b = pointerFile("IC", false);
             put32(b, 22, 3);
             return b;
         }()},
    };
    for (const Case& c : cases) EXPECT_FALSE(decodeOs2Image(c.file, 1024, 768).ok) << c.name;
}

}  // namespace
}  // namespace velmaroon
