#pragma once
// Image handles: reference-counted handles to the program's pictures (the map, the
// tool-strip icons, mouse pointers). Every loaded image is a node in one list for
// the whole program; copying a handle shares the node, and the node with its
// pixels goes when the last handle to it is released. An empty handle is no image.
#include <cstdint>
#include <span>
#include <vector>

#include "base/strings.h"

namespace velmaroon {

// The node kinds.
enum ImageKind : int {
    NoImageKind = 0,  // only for the empty handle
    IconImage = 1,
    PointerImage = 2,
    BitmapImage = 3,
    SystemIcon = 4,
    SystemPointer = 5,
    SystemBitmap = 6,
};

// Decoded pixels, 0xAARRGGBB (alpha 0: transparent, 0xFF: opaque), rows from the
// bottom up: pixel (x, y) is argb[y * width + x], y = 0 the bottom row.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

struct ImageSize {
    int width = 0;   // pixels
    int height = 0;  // pixels
    friend bool operator==(const ImageSize&, const ImageSize&) = default;
};

struct ImageNode;

class Image {
public:
    Image() = default;  // empty
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(const Image& other);  // takes the new node before releasing the old
    Image& operator=(Image&& other) noexcept;
    ~Image();

    bool isEmpty() const { return node_ == nullptr; }
    // The pixels, or nullptr for an empty handle or an image that failed to load.
    const ImagePixels* pixels() const;

    // Makes a node of the kind with these pixels; no pixels (width or height 0)
    // make a node whose system handle is 0, as for a file that failed to load.
    static Image make(int kind, ImagePixels pixels);

    friend int imageKind(const Image& image);
    friend std::uintptr_t imageSystemHandle(const Image& image);

private:
    ImageNode* node_ = nullptr;
};

// Width and height in pixels; 0 x 0 for an empty handle or an image that failed.
ImageSize imageSize(const Image& image);
// The node's kind, 0 for an empty handle.
int imageKind(const Image& image);
// A nonzero number for each loaded image, 0 for an empty handle or a failed load.
std::uintptr_t imageSystemHandle(const Image& image);

// Number of image nodes alive in the program (tests and leak checks).
int imageNodeCount();

// The program's own pictures, compiled into it as OS/2 bitmap, icon or pointer
// files: the program registers each under its resource id at start.
void registerImageResource(int id, std::span<const std::uint8_t> fileBytes);

// kind 1 or 2: the pointer or icon resource id; kind 3: the bitmap resource id;
// kinds 4, 5 and 6 (the system's pictures, which the program does not draw) give
// a node of the kind with system handle 0, as an unknown id does; a kind outside
// 1..6 gives the empty handle.
Image imageFromResource(int kind, int id);

// The screen size that picks the version of a bitmap array (set by the platform
// at start; 0 x 0 picks the first version).
void setImageScreenSize(int width, int height);
ImageSize imageScreenSize();

// Why an image file was refused.
enum class ImageRefusal {
    None,          // it was read
    Unreadable,    // it cannot be opened or read (missing, no permission, a folder)
    TooShort,      // fewer bytes than the smallest image file
    NotAnImage,    // not a bitmap, bitmap array, icon or pointer file
    Compressed,    // compressed bits (run-length, Huffman, JPEG or PNG)
    UnknownDepth,  // a number of bits per pixel that is not read
    TooLarge,      // more pixels or bytes than the program takes
    Damaged,       // its sizes, offsets and counts do not agree with each other or the file
};

// What to tell the user about a refused file: one Dutch sentence saying what is
// wrong and, where there is something to do, what.
const char* imageRefusalText(ImageRefusal refusal);

// Reads an OS/2 bitmap, bitmap array, icon or pointer file, or a Windows bitmap.
// An absent or empty name gives the empty handle; a file that cannot be read or
// is refused gives a node with system handle 0 (size 0 x 0, draws nothing), of
// the kind its type names, or kind 3 when the type is unknown, and sets refusal
// (when given) to the reason; refusal is None after a file that was read. Only
// uncompressed files are read.
Image imageFromFile(const String& fileName, ImageRefusal* refusal = nullptr);

}  // namespace velmaroon
