#include "runtime/os2_bitmap.h"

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

constexpr std::uint32_t tag(char a, char b) { return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8; }

// One bitmap described by a file header (14 bytes) and the info header after it.
struct BitmapInfo {
    std::uint32_t type = 0;
    std::uint64_t bitsOffset = 0;   // from the start of the file
    std::uint32_t headerSize = 0;   // 12, or 16..64
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageBytes = 0;   // size field of the long form, 0 when not given
    std::uint32_t coloursUsed = 0;
    std::uint64_t tableOffset = 0;  // colour table
    std::uint32_t tableEntries = 0;
    std::uint32_t entrySize = 0;    // 3 for the short form, 4 for the long form
    std::uint64_t stride = 0;       // bytes per row, a multiple of 4
    std::uint64_t end = 0;          // first byte after the full colour table (may lie past the file)
};

// Reads and checks the headers of the bitmap whose file header begins at offset.
std::optional<BitmapInfo> readBitmapInfo(const Bytes& file, std::uint64_t offset) {
    BitmapInfo info;
    auto type = file.u16(offset);
    auto bits = file.u32(offset + 10);
    auto headerSize = file.u32(offset + 14);
    if (!type || !bits || !headerSize) return std::nullopt;
    info.type = *type;
    info.bitsOffset = *bits;
    info.headerSize = *headerSize;
    const std::uint64_t h = offset + 14;
    if (info.headerSize == 12) {
        auto w = file.u16(h + 4), ht = file.u16(h + 6), planes = file.u16(h + 8), count = file.u16(h + 10);
        if (!w || !ht || !planes || !count) return std::nullopt;
        if (*planes != 1) return std::nullopt;
        info.width = *w;
        info.height = *ht;
        info.bitCount = *count;
        info.entrySize = 3;
    } else if (info.headerSize >= 16 && info.headerSize <= 64) {
        if (!file.holds(h, info.headerSize)) return std::nullopt;
        auto w = file.u32(h + 4), ht = file.u32(h + 8), planes = file.u16(h + 12), count = file.u16(h + 14);
        if (*planes != 1) return std::nullopt;
        info.width = *w;
        info.height = *ht;
        info.bitCount = *count;
        if (info.headerSize >= 20) info.compression = *file.u32(h + 16);
        if (info.headerSize >= 24) info.imageBytes = *file.u32(h + 20);
        if (info.headerSize >= 36) info.coloursUsed = *file.u32(h + 32);
        info.entrySize = 4;
    } else {
        return std::nullopt;
    }
    if (info.compression != 0) return std::nullopt;  // only uncompressed bits are read
    if (info.bitCount != 1 && info.bitCount != 4 && info.bitCount != 8 && info.bitCount != 24) return std::nullopt;
    if (info.width == 0 || info.height == 0 || info.width > maxImageSide || info.height > maxImageSide)
        return std::nullopt;

    // Colour table: 2^bits entries below 24 bits (fewer when the header says so),
    // none at 24 bits unless the header names used colours.
    if (info.bitCount < 24) {
        const std::uint32_t full = 1u << info.bitCount;
        info.tableEntries = (info.coloursUsed != 0 && info.coloursUsed < full) ? info.coloursUsed : full;
    } else {
        if (info.coloursUsed > 256) return std::nullopt;
        info.tableEntries = info.coloursUsed;
    }
    info.tableOffset = h + info.headerSize;
    const std::uint64_t tableBytes = std::uint64_t{info.tableEntries} * info.entrySize;
    if (!file.holds(info.tableOffset, tableBytes)) return std::nullopt;
    // The header of a pointer's colour bitmap follows a full table of 2^bits
    // entries, whatever the header says about used colours.
    const std::uint64_t fullEntries = info.bitCount < 24 ? (std::uint64_t{1} << info.bitCount) : info.tableEntries;
    info.end = info.tableOffset + fullEntries * info.entrySize;

    // Sides are at most 32767 and bits at most 24, so these products fit in 64 bits.
    info.stride = (std::uint64_t{info.width} * info.bitCount + 31) / 32 * 4;
    return info;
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

// Pixel x of row y (from the bottom) of an uncompressed bitmap, as 0xFFRRGGBB.
std::uint32_t pixelAt(const Bytes& file, const BitmapInfo& info, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* row = file.at(info.bitsOffset + info.stride * y);
    switch (info.bitCount) {
    case 1: return tableColour(file, info, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4: return tableColour(file, info, (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
    case 8: return tableColour(file, info, row[x]);
    default: {
        const std::uint8_t* p = row + std::uint64_t{x} * 3;
        return 0xFF000000 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
    }
}

// Bit x of row y of a 1-bit bitmap.
bool bitAt(const Bytes& file, const BitmapInfo& info, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* row = file.at(info.bitsOffset + info.stride * y);
    return ((row[x / 8] >> (7 - x % 8)) & 1) != 0;
}

bool fitsPixelBudget(std::uint64_t width, std::uint64_t height) { return width * height <= maxImagePixels; }

std::optional<ImagePixels> decodeBitmap(const Bytes& file, const BitmapInfo& info) {
    if (!fitsPixelBudget(info.width, info.height) || !holdsBits(file, info, info.height)) return std::nullopt;
    ImagePixels out;
    out.width = int(info.width);
    out.height = int(info.height);
    out.argb.resize(std::size_t{info.width} * info.height);
    for (std::uint32_t y = 0; y < info.height; ++y)
        for (std::uint32_t x = 0; x < info.width; ++x) out.argb[std::size_t{y} * info.width + x] = pixelAt(file, info, x, y);
    return out;
}

// An icon or pointer: a 1-bit mask of twice the height (the XOR half in the lower
// rows, the AND half above it) and, for the colour forms, a colour bitmap described
// by the header that follows the mask's colour table. AND set: transparent (the
// screen shows through, also where it would be inverted); AND clear: the colour
// pixel, or black and white from the XOR half for the monochrome forms.
std::optional<ImagePixels> decodePointer(const Bytes& file, const BitmapInfo& mask, bool colourForm) {
    if (mask.bitCount != 1 || mask.height % 2 != 0) return std::nullopt;
    const std::uint32_t width = mask.width;
    const std::uint32_t height = mask.height / 2;
    if (!fitsPixelBudget(width, height) || !holdsBits(file, mask, mask.height)) return std::nullopt;

    std::optional<BitmapInfo> colour;
    if (colourForm) {
        colour = readBitmapInfo(file, mask.end);
        if (!colour || colour->type != mask.type || colour->width != width || colour->height != height) return std::nullopt;
        if (!holdsBits(file, *colour, colour->height)) return std::nullopt;
    }

    ImagePixels out;
    out.width = int(width);
    out.height = int(height);
    out.argb.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool andBit = bitAt(file, mask, x, y + height);
            const bool xorBit = bitAt(file, mask, x, y);
            std::uint32_t p;
            if (andBit) p = 0x00000000;
            else if (colour) p = pixelAt(file, *colour, x, y);
            else p = xorBit ? 0xFFFFFFFF : 0xFF000000;
            out.argb[std::size_t{y} * width + x] = p;
        }
    }
    return out;
}

}  // namespace

DecodedImage decodeOs2Image(std::span<const std::uint8_t> data, int screenWidth, int screenHeight) {
    DecodedImage result;
    const Bytes file(data);
    if (file.size() < 26) return result;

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
    if (!type) return result;
    bool colourForm = false;
    switch (*type) {
    case tag('B', 'M'): result.kind = BitmapImage; break;
    case tag('I', 'C'): result.kind = IconImage; break;
    case tag('C', 'I'): result.kind = IconImage; colourForm = true; break;
    case tag('P', 'T'): result.kind = PointerImage; result.pointerShape = true; break;
    case tag('C', 'P'): result.kind = PointerImage; colourForm = true; break;
    default: return result;
    }

    auto info = readBitmapInfo(file, header);
    if (!info) return result;
    auto pixels = result.kind == BitmapImage ? decodeBitmap(file, *info) : decodePointer(file, *info, colourForm);
    if (!pixels) return result;
    result.pixels = std::move(*pixels);
    result.ok = true;
    return result;
}

}  // namespace velmaroon
