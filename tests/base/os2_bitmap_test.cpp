// The bitmap reader on OS/2 files made by netpbm (ppmtobmp -os2), on Windows files
// made by ImageMagick (convert, its default V5 header and BMP3:) and on small files
// built here: the long header form, bitmap arrays, icons and pointers, the Windows
// forms, and broken files of every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/os2_bitmap.h"
#include "base/image.h"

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
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(mono.pixels.argb[std::size_t(x)], x / 3 == 1 ? 0xFFFFFFFFu : 0xFF000000u) << x;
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
    };
    const Case cases[] = {
        {"IC", false, IconImage}, {"CI", true, IconImage}, {"PT", false, PointerImage}, {"CP", true, PointerImage}};
    for (const Case& c : cases) {
        const DecodedImage image = decodeOs2Image(pointerFile(c.type, c.colour), 0, 0);
        ASSERT_TRUE(image.ok) << c.type;
        EXPECT_EQ(image.kind, c.kind) << c.type;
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

// The Windows V5 file of 24 bits per pixel again with the 108-byte V4 header: the
// same fields without the last 16 bytes.
Bytes asV4(const Bytes& v5) {
    Bytes b(v5.begin(), v5.begin() + 14 + 108);
    b.insert(b.end(), v5.begin() + 14 + 124, v5.end());
    put32(b, 14, 108);
    put32(b, 10, 14 + 108);
    return b;
}

// A bottom-up Windows bitmap turned into the same picture stored from the top down.
Bytes asTopDown(const Bytes& file) {
    Bytes b = file;
    const std::uint32_t offset = b[10] | b[11] << 8;
    const std::int32_t width = std::int32_t(b[18] | b[19] << 8), height = std::int32_t(b[22] | b[23] << 8);
    const std::uint32_t bits = b[28] | b[29] << 8;
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    for (std::int32_t y = 0; y < height; ++y)
        std::copy_n(file.begin() + offset + stride * std::size_t(height - 1 - y), stride,
                    b.begin() + offset + stride * std::size_t(y));
    put32(b, 22, std::uint32_t(-height));
    return b;
}

// A V5 file of 16 bits per pixel with bit-field masks again with the 40-byte
// header, its three masks in the words after it, as Windows Paint writes it.
Bytes asShortHeaderBitFields(const Bytes& v5) {
    Bytes b(v5.begin(), v5.begin() + 14 + 40);
    b.insert(b.end(), v5.begin() + 14 + 40, v5.begin() + 14 + 52);  // the red, green and blue masks
    b.insert(b.end(), v5.begin() + 14 + 124, v5.end());
    put32(b, 14, 40);
    put32(b, 10, 14 + 40 + 12);
    return b;
}

TEST(Os2Bitmap, ReadsWindowsBitmapsAsCommonProgramsWriteThem) {
    // The picture of the netpbm files: 3 x 2, top row red, green, blue; bottom row
    // white, black, (128, 64, 32). At 16 bits per pixel a channel keeps 5 or 6 bits
    // (within 255 / 31 of the full value).
    const std::uint32_t expected[6] = {0xFFFFFFFF, 0xFF000000, 0xFF804020, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    const Bytes v5 = readFile("win_v5_24bit.bmp");
    struct Case {
        const char* name;
        Bytes file;
        int tolerance;
        std::uint32_t alpha;
    };
    const Case cases[] = {
        {"40-byte header, 24 bits", readFile("win_v3_24bit.bmp"), 0, 0xFF},
        {"40-byte header, 4 bits", readFile("win_v3_4bit.bmp"), 0, 0xFF},
        {"V5 header, 24 bits", v5, 0, 0xFF},
        {"V4 header, 24 bits", asV4(v5), 0, 0xFF},
        {"top-down rows", asTopDown(readFile("win_v3_24bit.bmp")), 0, 0xFF},
        {"top-down rows, V5 header", asTopDown(v5), 0, 0xFF},
        {"16 bits, 5-6-5 bit fields", readFile("win_v5_rgb565.bmp"), 8, 0xFF},
        {"16 bits, 5-5-5 bit fields", readFile("win_v5_rgb555.bmp"), 8, 0xFF},
        {"16 bits, masks after a 40-byte header", asShortHeaderBitFields(readFile("win_v5_rgb565.bmp")), 8, 0xFF},
        {"32 bits with alpha", readFile("win_v5_argb.bmp"), 0, 0x80},
        {"32 bits, an alpha mask but no alpha anywhere",
         [] {
             Bytes b = readFile("win_v5_argb.bmp");
             for (std::size_t at = 138 + 3; at < b.size(); at += 4) b[at] = 0;
             return b;
         }(),
         0, 0xFF},
    };
    for (const Case& c : cases) {
        const DecodedImage image = decodeOs2Image(c.file, 1024, 768);
        ASSERT_TRUE(image.ok) << c.name << ": refused";
        EXPECT_EQ(image.refusal, ImageRefusal::None);
        ASSERT_EQ(image.pixels.width, 3) << c.name;
        ASSERT_EQ(image.pixels.height, 2) << c.name;
        for (int i = 0; i < 6; ++i) {
            const std::uint32_t got = image.pixels.argb[std::size_t(i)], want = expected[i];
            EXPECT_EQ(got >> 24, c.alpha) << c.name << " pixel " << i;
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), c.tolerance)
                    << c.name << " pixel " << i << std::hex << ": " << got;
        }
    }
    const DecodedImage gradient = decodeOs2Image(readFile("win_v3_8bit_gradient.bmp"), 0, 0);
    ASSERT_TRUE(gradient.ok);
    EXPECT_EQ(gradient.pixels.argb.front(), 0xFFFF0000u);
    EXPECT_EQ(gradient.pixels.argb.back(), 0xFF0000FFu);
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
        ImageRefusal refusal;
    };
    const Bytes v5 = readFile("win_v5_rgb565.bmp");
    const auto changedV5 = [&](auto change) {
        Bytes b = v5;
        change(b);
        return b;
    };
    const Bytes eightBits = readFile("win_v3_8bit_gradient.bmp");
    const Case cases[] = {
        {"8 bits claiming a million colours",
         [&] {
             Bytes b = eightBits;
             put32(b, 14 + 32, 1000000);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"8 bits claiming 257 colours",
         [&] {
             Bytes b = eightBits;
             put32(b, 14 + 32, 257);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"OS/2 8 bits claiming 257 colours",
         [] {
             Bytes b = longBitmap();
             put32(b, 14 + 32, 257);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"4 bits claiming 17 colours",
         [] {
             Bytes b = readFile("win_v3_4bit.bmp");
             put32(b, 14 + 32, 17);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"run-length coded 8 bits", readFile("win_v3_8bit_rle.bmp"), ImageRefusal::Compressed},
        {"bit fields at 24 bits", changedV5([](Bytes& b) { put16(b, 28, 24); }), ImageRefusal::Compressed},
        {"a gap in a mask", changedV5([](Bytes& b) { put32(b, 54, 0xF00F); }), ImageRefusal::Damaged},
        {"a mask outside 16 bits", changedV5([](Bytes& b) { put32(b, 54, 0x1F0000); }), ImageRefusal::Damaged},
        {"masks past the end",
         [&] {
             Bytes b = asShortHeaderBitFields(v5);
             b.resize(14 + 40 + 8);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"top-down, cut short",
         [] {
             Bytes b = asTopDown(readFile("win_v3_24bit.bmp"));
             b.pop_back();
             return b;
         }(),
         ImageRefusal::Damaged},
        {"height -2147483648", changedV5([](Bytes& b) { put32(b, 22, 0x80000000); }), ImageRefusal::TooLarge},
        {"header size 100", changedV5([](Bytes& b) { put32(b, 14, 100); }), ImageRefusal::Damaged},
        {"top-down icon",
         [] {
             Bytes b = pointerFile("IC", false);
             put32(b, 22, std::uint32_t(-4));
             return b;
         }(),
         ImageRefusal::Damaged},
        {"20 bytes", Bytes(real.begin(), real.begin() + 20), ImageRefusal::TooShort},
        {"a text file", readFile("tekst.bmp"), ImageRefusal::NotAnImage},
        {"empty", Bytes{}, ImageRefusal::TooShort},
        {"cut short", Bytes(real.begin(), real.end() - 1), ImageRefusal::Damaged},
        {"bits offset past the end", changed([](Bytes& b) { put32(b, 10, 5000); }), ImageRefusal::Damaged},
        {"bits offset at the end", changed([](Bytes& b) { put32(b, 10, std::uint32_t(b.size())); }),
         ImageRefusal::Damaged},
        {"bits offset near 4 GB", changed([](Bytes& b) { put32(b, 10, 0xFFFFFFF0); }), ImageRefusal::Damaged},
        {"huge dimensions", changed([](Bytes& b) { put16(b, 18, 0xFFFF), put16(b, 20, 0xFFFF); }),
         ImageRefusal::TooLarge},
        {"wide but short file", changed([](Bytes& b) { put16(b, 18, 30000); }), ImageRefusal::Damaged},
        {"zero width", changed([](Bytes& b) { put16(b, 18, 0); }), ImageRefusal::Damaged},
        {"two planes", changed([](Bytes& b) { put16(b, 22, 2); }), ImageRefusal::Damaged},
        {"odd depth", changed([](Bytes& b) { put16(b, 24, 7); }), ImageRefusal::UnknownDepth},
        {"header size 13", changed([](Bytes& b) { put32(b, 14, 13); }), ImageRefusal::Damaged},
        {"header size past the end", changed([](Bytes& b) { put32(b, 14, 64); }), ImageRefusal::Damaged},
        {"unknown type", changed([](Bytes& b) { b[0] = 'X'; }), ImageRefusal::NotAnImage},
        {"long header, 4 G pixels",
         [] {
             Bytes b = longBitmap();
             put32(b, 18, 0x10000), put32(b, 22, 0x10000);
             return b;
         }(),
         ImageRefusal::TooLarge},
        {"long header, image size past the end",
         [] {
             Bytes b = longBitmap();
             put32(b, 14 + 20, 100000);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"long header, compressed",
         [] {
             Bytes b = longBitmap();
             put32(b, 14 + 16, 1);
             return b;
         }(),
         ImageRefusal::Compressed},
        {"colour table past the end",
         [] {
             Bytes b = longBitmap();
             put32(b, 14 + 32, 0);  // 256 entries
             return b;
         }(),
         ImageRefusal::Damaged},
        {"array pointing past the end",
         [] {
             Bytes b = bitmapArray();
             put32(b, 6, 0xFFFFFF00);
             b.resize(30);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"colour icon without its colour bitmap",
         [] {
             Bytes b = pointerFile("CI", true);
             b.resize(14 + 40 + 8 + 10);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"colour icon of another size",
         [] {
             Bytes b = pointerFile("CP", true);
             put32(b, 14 + 40 + 8 + 18, 9);
             return b;
         }(),
         ImageRefusal::Damaged},
        {"mask of odd height",
         [] {
             Bytes b = pointerFile("IC", false);
             put32(b, 22, 3);
             return b;
         }(),
         ImageRefusal::Damaged},
    };
    for (const Case& c : cases) {
        const DecodedImage image = decodeOs2Image(c.file, 1024, 768);
        EXPECT_FALSE(image.ok) << c.name;
        EXPECT_EQ(image.refusal, c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace velmaroon
