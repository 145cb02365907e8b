// Fuzzes the bitmap reader (OS/2 and Windows files) with whole files, on two screen
// sizes (the second makes bitmap arrays pick a later version).
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/image.h"
#include "base/os2_bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{1024, 768}}) {
        velmaroon::DecodedImage image = velmaroon::decodeOs2Image(file, w, h);
        // A refused file always says why, a read one never.
        if (image.ok != (image.refusal == velmaroon::ImageRefusal::None)) __builtin_trap();
        if (image.ok && image.pixels.argb.size() != std::size_t(image.pixels.width) * std::size_t(image.pixels.height))
            __builtin_trap();
        if (image.ok) {
            const velmaroon::Image handle = velmaroon::Image::make(image.kind, std::move(image.pixels));
            (void)velmaroon::imageSize(handle);
        }
    }
    return 0;
}
