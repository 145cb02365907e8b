#include "base/os2_bitmap.h"

#include <cstdint>
#include <optional>

namespace velmaroon {

namespace {

// A bounds-checked view of the file: every read says whether it fitted.
class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint64_t size() const { return data_.size(); }
    bool holds(std::uint64_t offset, std::uint64_t count) const {
        return offset <= data_.size() && count <= data_.size() - offset;
    }
    std::optional<std::uint32_t> u16(std::uint64_t at) const {
        if (!holds(at, 2)) return std::nullopt;
        return std::uint32_t{data_[at]} | std::uint32_t{data_[at + 1]} << 8;
    }
    std::optional<std::uint32_t> u32(std::uint64_t at) const {
        if (!holds(at, 4)) return std::nullopt;
        return std::uint32_t{data_[at]} | std::uint32_t{data_[at + 1]} << 8 | std::uint32_t{data_[at + 2]} << 16 |
               std::uint32_t{data_[at + 3]} << 24;
    }
    const std::uint8_t* at(std::uint64_t offset) const { return data_.data() + offset; }

private:
    std::span<const std::uint8_t> data_;
};

constexpr std::uint32_t tag(char a, char b) {
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8;
}

// A colour channel of 16- and 32-bit pixels: its bits in the pixel, contiguous.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// The 8-bit value of a channel (0 when the channel has no bits).
std::uint32_t channelValue(std::uint32_t pixel, const Channel& c) {
    if (c.bits == 0) return 0;
    const std::uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) return v >> (c.bits - 8);
    return (v * 255 + ((1u << c.bits) - 1) / 2) / ((1u << c.bits) - 1);
}

// A channel from its mask; false when the mask's bits are not contiguous or do
// not lie inside a pixel of bitCount bits.
bool makeChannel(std::uint32_t mask, std::uint32_t bitCount, Channel& channel) {
    channel = Channel{};
    if (mask == 0) return true;
    if (bitCount < 32 && (mask >> bitCount) != 0) return false;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const std::uint64_t run = std::uint64_t{mask} >> shift;
    if ((run & (run + 1)) != 0) return false;  // a gap in the bits
    int bits = 0;
    while ((run >> bits) & 1u) ++bits;
    channel = Channel{mask, shift, bits};
    return true;
}

// One bitmap described by a file header (14 bytes) and the info header after it.
// Besides the OS/2 forms the Windows ones are read: the 40-byte header, its
// versions of 52, 56, 108 (V4) and 124 bytes (V5), rows from the top down (a
// negative height), 16 and 32 bits per pixel, and bit-field masks.
struct BitmapInfo {
    std::uint32_t type = 0;
    std::uint64_t bitsOffset = 0;  // from the start of the file
    std::uint32_t headerSize = 0;  // 12, 16..64, 108 or 124
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool topDown = false;  // the first row in the file is the top one
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;  // size field of the long form, 0 when not given
    std::uint32_t coloursUsed = 0;
    std::uint64_t tableOffset = 0;  // colour table
    std::uint32_t tableEntries = 0;
    std::uint32_t entrySize = 0;      // 3 for the short form, 4 for the long form
    Channel red, green, blue, alpha;  // 16 and 32 bits per pixel
    std::uint64_t stride = 0;         // bytes per row, a multiple of 4
    std::uint64_t end = 0;            // first byte after the full colour table (may lie past the file)
};

constexpr std::uint32_t uncompressed = 0;
constexpr std::uint32_t bitFields = 3;  // Windows; in OS/2 headers (1 bit per pixel) Huffman coding

// Reads and checks the headers of the bitmap whose file header begins at offset.
ImageRefusal readBitmapInfo(const Bytes& file, std::uint64_t offset, BitmapInfo& info) {
    info = BitmapInfo{};
    auto type = file.u16(offset);
    auto bits = file.u32(offset + 10);
    auto headerSize = file.u32(offset + 14);
    if (!type || !bits || !headerSize) return ImageRefusal::Damaged;
    info.type = *type;
    info.bitsOffset = *bits;
    info.headerSize = *headerSize;
    const std::uint64_t h = offset + 14;
    if (info.headerSize == 12) {
        auto w = file.u16(h + 4), ht = file.u16(h + 6), planes = file.u16(h + 8), count = file.u16(h + 10);
        if (!w || !ht || !planes || !count) return ImageRefusal::Damaged;
        if (*planes != 1) return ImageRefusal::Damaged;
        info.width = *w;
        info.height = *ht;
        info.bitCount = *count;
        info.entrySize = 3;
    } else if ((info.headerSize >= 16 && info.headerSize <= 64) || info.headerSize == 108 || info.headerSize == 124) {
        if (!file.holds(h, info.headerSize)) return ImageRefusal::Damaged;
        auto w = file.u32(h + 4), ht = file.u32(h + 8), planes = file.u16(h + 12), count = file.u16(h + 14);
        if (*planes != 1) return ImageRefusal::Damaged;
        info.width = *w;
        // Heights are signed: a negative one stores the rows from the top down.
        const auto height = static_cast<std::int32_t>(*ht);
        info.topDown = height < 0;
        info.height = info.topDown ? std::uint32_t(0) - *ht : *ht;
        info.bitCount = *count;
        if (info.headerSize >= 20) info.compression = *file.u32(h + 16);
        if (info.headerSize >= 24) info.imageBytes = *file.u32(h + 20);
        if (info.headerSize >= 36) info.coloursUsed = *file.u32(h + 32);
        info.entrySize = 4;
    } else {
        return ImageRefusal::Damaged;
    }
    const bool manyColours = info.bitCount == 16 || info.bitCount == 32;
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24 && !manyColours)
        return ImageRefusal::UnknownDepth;
    const bool masked = info.compression == bitFields && manyColours && info.headerSize >= 40;
    if (info.compression != uncompressed && !masked) return ImageRefusal::Compressed;
    if (info.width == 0 || info.height == 0) return ImageRefusal::Damaged;
    if (info.width > maxImageSide || info.height > maxImageSide) return ImageRefusal::TooLarge;

    // The colour channels of 16 and 32 bits per pixel: five bits each, or eight,
    // without alpha, unless masks are given, in the header from 52 bytes on (the
    // alpha mask from 56) or in the three words after a 40-byte header.
    info.tableOffset = h + info.headerSize;
    if (manyColours) {
        std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0};
        if (info.bitCount == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        if (masked) {
            const std::uint64_t at = info.headerSize == 40 ? info.tableOffset : h + 40;
            const int count = info.headerSize == 40 ? 3 : info.headerSize >= 56 ? 4 : 3;
            for (int i = 0; i < count; ++i) {
                auto mask = file.u32(at + 4 * std::uint64_t(i));
                if (!mask) return ImageRefusal::Damaged;
                masks[i] = *mask;
            }
            if (info.headerSize == 40) info.tableOffset += 12;
        }
        if (!makeChannel(masks[0], info.bitCount, info.red) || !makeChannel(masks[1], info.bitCount, info.green) ||
            !makeChannel(masks[2], info.bitCount, info.blue) || !makeChannel(masks[3], info.bitCount, info.alpha))
            return ImageRefusal::Damaged;
    }

    // Colour table: 2^bits entries below 16 bits (fewer when the header says so;
    // more than the bits can name is a damaged header), none from 16 bits on
    // unless the header names used colours.
    if (info.bitCount <= 8) {
        const std::uint32_t full = 1u << info.bitCount;
        if (info.coloursUsed > full) return ImageRefusal::Damaged;
        info.tableEntries = info.coloursUsed != 0 ? info.coloursUsed : full;
    } else {
        if (info.coloursUsed > 256) return ImageRefusal::Damaged;
        info.tableEntries = info.coloursUsed;
    }
    const std::uint64_t tableBytes = std::uint64_t{info.tableEntries} * info.entrySize;
    if (!file.holds(info.tableOffset, tableBytes)) return ImageRefusal::Damaged;
    // The header of a pointer's colour bitmap follows a full table of 2^bits
    // entries, whatever the header says about used colours.
    const std::uint64_t fullEntries = info.bitCount <= 8 ? (std::uint64_t{1} << info.bitCount) : info.tableEntries;
    info.end = info.tableOffset + fullEntries * info.entrySize;

    // Sides are at most 32767 and bits at most 32, so these products fit in 64 bits.
    info.stride = (std::uint64_t{info.width} * info.bitCount + 31) / 32 * 4;
    return ImageRefusal::None;
}

// True when the file holds rows rows of the bitmap's bits (and the size the long
// header names, when it names one).
bool holdsBits(const Bytes& file, const BitmapInfo& info, std::uint64_t rows) {
    if (info.bitsOffset >= file.size()) return false;
    const std::uint64_t bytes = info.stride * rows;
    if (!file.holds(info.bitsOffset, bytes)) return false;
    if (info.headerSize != 12 && info.imageBytes != 0 && !file.holds(info.bitsOffset, info.imageBytes)) return false;
    return true;
}

std::uint32_t tableColour(const Bytes& file, const BitmapInfo& info, std::uint32_t index) {
    if (index >= info.tableEntries) return 0xFF000000;
    const std::uint8_t* e = file.at(info.tableOffset + std::uint64_t{index} * info.entrySize);
    return 0xFF000000 | std::uint32_t{e[2]} << 16 | std::uint32_t{e[1]} << 8 | e[0];
}

// The bytes of row y, counted from the bottom.
const std::uint8_t* rowAt(const Bytes& file, const BitmapInfo& info, std::uint32_t y) {
    const std::uint32_t stored = info.topDown ? info.height - 1 - y : y;
    return file.at(info.bitsOffset + info.stride * stored);
}

// Pixel x of row y (from the bottom) of an uncompressed bitmap, as 0xAARRGGBB;
// opaque unless an alpha mask is given.
std::uint32_t pixelAt(const Bytes& file, const BitmapInfo& info, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* row = rowAt(file, info, y);
    switch (info.bitCount) {
    case 1: return tableColour(file, info, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return tableColour(file, info, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
    case 8: return tableColour(file, info, row[x]);
    case 16:
    case 32: {
        const std::uint8_t* p = row + std::uint64_t{x} * (info.bitCount / 8);
        std::uint32_t v = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
        if (info.bitCount == 32) v |= std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
        const std::uint32_t a = info.alpha.bits != 0 ? channelValue(v, info.alpha) : 0xFF;
        return a << 24 | channelValue(v, info.red) << 16 | channelValue(v, info.green) << 8 |
               channelValue(v, info.blue);
    }
    default: {
        const std::uint8_t* p = row + std::uint64_t{x} * 3;
        return 0xFF000000 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    }
}

// Bit x of row y of a 1-bit bitmap.
bool bitAt(const Bytes& file, const BitmapInfo& info, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* row = rowAt(file, info, y);
    return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
}

bool fitsPixelBudget(std::uint64_t width, std::uint64_t height) { return width * height <= maxImagePixels; }

ImageRefusal decodeBitmap(const Bytes& file, const BitmapInfo& info, ImagePixels& out) {
    if (!fitsPixelBudget(info.width, info.height)) return ImageRefusal::TooLarge;
    if (!holdsBits(file, info, info.height)) return ImageRefusal::Damaged;
    out.width = int(info.width);
    out.height = int(info.height);
    out.argb.resize(std::size_t{info.width} * info.height);
    bool anyAlpha = false;
    if (info.bitCount <= 8 || info.bitCount == 24) {
        // Opaque forms, a row at a time: the start screen's picture is drawn from
        // here at every paint.
        anyAlpha = true;
        std::uint32_t table[256];
        for (std::uint32_t i = 0; i < 256; ++i) table[i] = tableColour(file, info, i);
        const std::uint32_t perByte = info.bitCount <= 8 ? 8 / info.bitCount : 0;
        const std::uint32_t mask = info.bitCount <= 8 ? (1u << info.bitCount) - 1 : 0;
        for (std::uint32_t y = 0; y < info.height; ++y) {
            const std::uint8_t* row = rowAt(file, info, y);
            std::uint32_t* to = out.argb.data() + std::size_t{y} * info.width;
            if (info.bitCount == 8) {
                for (std::uint32_t x = 0; x < info.width; ++x) to[x] = table[row[x]];
            } else if (info.bitCount == 24) {
                for (std::uint32_t x = 0; x < info.width; ++x, row += 3)
                    to[x] = 0xFF000000 | std::uint32_t{row[2]} << 16 | std::uint32_t{row[1]} << 8 | row[0];
            } else {
                for (std::uint32_t x = 0; x < info.width; ++x) {
                    const std::uint32_t shift = 8 - info.bitCount * (x % perByte + 1);
                    to[x] = table[(row[x / perByte] >> shift) & mask];
                }
            }
        }
    } else {
        for (std::uint32_t y = 0; y < info.height; ++y) {
            for (std::uint32_t x = 0; x < info.width; ++x) {
                const std::uint32_t p = pixelAt(file, info, x, y);
                anyAlpha = anyAlpha || (p >> 24) != 0;
                out.argb[std::size_t{y} * info.width + x] = p;
            }
        }
    }
    // An alpha channel that is nowhere set was not filled in by the program that
    // wrote the file: the picture is opaque.
    if (!anyAlpha)
        for (std::uint32_t& p : out.argb) p |= 0xFF000000;
    return ImageRefusal::None;
}

// An icon or pointer: a 1-bit mask of twice the height (the XOR half in the lower
// rows, the AND half above it) and, for the colour forms, a colour bitmap described
// by the header that follows the mask's colour table. AND set: transparent (the
// screen shows through, also where it would be inverted); AND clear: the colour
// pixel, or black and white from the XOR half for the monochrome forms.
ImageRefusal decodePointer(const Bytes& file, const BitmapInfo& mask, bool colourForm, ImagePixels& out) {
    // Icons and pointers are OS/2 files: their rows go from the bottom up.
    if (mask.bitCount != 1 || mask.height % 2 != 0 || mask.topDown) return ImageRefusal::Damaged;
    const std::uint32_t width = mask.width;
    const std::uint32_t height = mask.height / 2;
    if (!fitsPixelBudget(width, height)) return ImageRefusal::TooLarge;
    if (!holdsBits(file, mask, mask.height)) return ImageRefusal::Damaged;

    BitmapInfo colour;
    if (colourForm) {
        if (const ImageRefusal refused = readBitmapInfo(file, mask.end, colour); refused != ImageRefusal::None)
            return refused;
        if (colour.type != mask.type || colour.width != width || colour.height != height || colour.topDown)
            return ImageRefusal::Damaged;
        if (!holdsBits(file, colour, colour.height)) return ImageRefusal::Damaged;
    }

    out.width = int(width);
    out.height = int(height);
    out.argb.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool andBit = bitAt(file, mask, x, y + height);
            const bool xorBit = bitAt(file, mask, x, y);
            std::uint32_t p;
            if (andBit) p = 0x00000000;
            else if (colourForm) p = pixelAt(file, colour, x, y) | 0xFF000000;
            else p = xorBit ? 0xFFFFFFFF : 0xFF000000;
            out.argb[std::size_t{y} * width + x] = p;
        }
    }
    return ImageRefusal::None;
}

}  // namespace

DecodedImage decodeOs2Image(std::span<const std::uint8_t> data, int screenWidth, int screenHeight) {
    DecodedImage result;
    const Bytes file(data);
    const auto refuse = [&result](ImageRefusal why) {
        result.refusal = why;
        return result;
    };
    if (file.size() < 26) return refuse(ImageRefusal::TooShort);

    std::uint64_t header = 0;
    if (file.u16(0) == tag('B', 'A')) {
        // Walk the array; each header names the next one by its offset from the start
        // of the file. Offsets must move forward, so a looping file ends the walk.
        // Without a version for this screen, the first one is taken.
        std::uint64_t chosen = 0;
        std::uint64_t at = 0;
        while (true) {
            auto type = file.u16(at), next = file.u32(at + 6), cx = file.u16(at + 10), cy = file.u16(at + 12);
            if (!type || !next || !cx || !cy || *type != tag('B', 'A')) break;
            if (int(*cx) == screenWidth && int(*cy) == screenHeight) {
                chosen = at;
                break;
            }
            if (*next == 0 || *next <= at) break;
            at = *next;
        }
        header = chosen + 14;
    }

    auto type = file.u16(header);
    if (!type) return refuse(ImageRefusal::Damaged);
    bool colourForm = false;
    switch (*type) {
    case tag('B', 'M'): result.kind = BitmapImage; break;
    case tag('I', 'C'): result.kind = IconImage; break;
    // clang-format off
    case tag('C', 'I'): result.kind = IconImage; colourForm = true; break;
    case tag('P', 'T'): result.kind = PointerImage; break;
    case tag('C', 'P'): result.kind = PointerImage; colourForm = true; break;
    // clang-format on
    default: return refuse(header == 0 ? ImageRefusal::NotAnImage : ImageRefusal::Damaged);
    }

    BitmapInfo info;
    if (const ImageRefusal refused = readBitmapInfo(file, header, info); refused != ImageRefusal::None)
        return refuse(refused);
    ImagePixels pixels;
    const ImageRefusal refused =
        result.kind == BitmapImage ? decodeBitmap(file, info, pixels) : decodePointer(file, info, colourForm, pixels);
    if (refused != ImageRefusal::None) return refuse(refused);
    result.pixels = std::move(pixels);
    result.ok = true;
    return result;
}

}  // namespace velmaroon
