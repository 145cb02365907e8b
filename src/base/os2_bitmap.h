#pragma once
// The reader of OS/2 bitmap files: bitmaps ("BM", with the 12-byte or the 16..64-byte
// header), bitmap arrays ("BA"), icons and colour icons ("IC", "CI"), pointers and
// colour pointers ("PT", "CP"); and of the Windows bitmaps that common programs
// write ("BM" with the 40-byte header or its 52-, 56-, 108- and 124-byte
// versions, rows from the top down or the bottom up, bit-field masks). The files
// come from the user: every size, offset and count is checked against the file
// before it is used and nothing is read outside the buffer. Uncompressed bits of
// 1, 4, 8, 16, 24 and 32 bits per pixel are read.
#include <cstdint>
#include <span>

#include "base/image.h"

namespace velmaroon {

struct DecodedImage {
    bool ok = false;                            // false: the file is refused
    ImageRefusal refusal = ImageRefusal::None;  // why, when it is
    int kind = BitmapImage;                     // BitmapImage, IconImage or PointerImage (also when refused, if known)
    ImagePixels pixels;
};

// Largest width or height accepted, and largest number of pixels of one image.
inline constexpr std::uint32_t maxImageSide = 32767;
inline constexpr std::uint64_t maxImagePixels = std::uint64_t{1} << 26;
// Largest file read at all, bytes.
inline constexpr std::uint64_t maxImageFileBytes = std::uint64_t{256} << 20;

// Decodes a whole file held in memory. For a bitmap array the version whose
// display size equals screenWidth x screenHeight is taken, else the first one.
// A 2 x 1 "BM" file of 24 bits per pixel gives ok, kind 3, two pixels.
DecodedImage decodeOs2Image(std::span<const std::uint8_t> file, int screenWidth, int screenHeight);

}  // namespace velmaroon
