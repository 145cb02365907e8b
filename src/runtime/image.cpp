/*
 * Hands out images as counted handles to shared nodes, which are linked in one list and freed with
 * their last handle. Resources and files go through the decoder, system images through the
 * provider, and all end in Image::make. A failed load still gets a node, with its kind but system
 * handle 0. Screen size, resources and provider have to be set before the loads that use them.
 */
#include "runtime/image.h"

#include <fstream>
#include <map>
#include <utility>

#include "runtime/os2_bitmap.h"

namespace velmaroon {

// One loaded image. The nodes form one doubly linked list for the whole program.
struct ImageNode {
    // Starts at 1 for the handle that Image::make returns, which therefore does not call retain.
    int references = 1;
    int kind = 0;
    std::uintptr_t systemHandle = 0;  // 0 when loading failed
    bool pointerShape = false;
    ImagePixels pixels;
    ImageNode* previous = nullptr;
    ImageNode* next = nullptr;
};

namespace {

struct ImageRegistry {
    ImageNode* first = nullptr;
    int count = 0;
    // Only ever counts up, so the handle of a freed image is not given out again.
    std::uintptr_t lastHandle = 0;
    // The spans do not own their bytes; the registered data must outlive every load from it.
    std::map<int, std::span<const std::uint8_t>> resources;
    SystemImageProvider systemProvider;
    ImageSize screen;
};

// Never destroyed, so that handles held by static objects can still be released
// while the program ends.
ImageRegistry& registry() {
    static ImageRegistry* r = new ImageRegistry;
    return *r;
}

void retain(ImageNode* node) {
    if (node) ++node->references;
}

// The node is unlinked before it is deleted. Without a previous node it was the head, so in a list
// C, B, A the release of C makes B the first.
void release(ImageNode* node) {
    if (!node || --node->references > 0) return;
    ImageRegistry& r = registry();
    if (node->previous) node->previous->next = node->next;
    else r.first = node->next;
    if (node->next) node->next->previous = node->previous;
    --r.count;
    delete node;  // the pixels go with it
}

Image fromDecoded(DecodedImage decoded) {
    if (!decoded.ok) return Image::make(decoded.kind, ImagePixels{});
    return Image::make(decoded.kind, std::move(decoded.pixels), decoded.pointerShape);
}

}  // namespace

Image::Image(const Image& other) : node_(other.node_) { retain(node_); }

Image::Image(Image&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}

Image& Image::operator=(const Image& other) {
    ImageNode* old = node_;
    // Retained before the old node is released: on self-assignment a count of 1 goes to 2 and
    // back, instead of to 0, which would free the node.
    retain(other.node_);
    node_ = other.node_;
    release(old);
    return *this;
}

Image& Image::operator=(Image&& other) noexcept {
    // A self-move would keep the node yet release one of its references.
    if (this != &other) {
        ImageNode* old = node_;
        node_ = std::exchange(other.node_, nullptr);
        release(old);
    }
    return *this;
}

Image::~Image() { release(node_); }

// The result belongs to the node and lasts only while some handle holds it. Empty handles and
// failed loads give nullptr.
const ImagePixels* Image::pixels() const {
    if (!node_ || node_->systemHandle == 0) return nullptr;
    return &node_->pixels;
}

bool Image::isPointerShape() const { return node_ && node_->pointerShape; }

Image Image::make(int kind, ImagePixels pixels, bool pointerShape) {
    ImageRegistry& r = registry();
    auto* node = new ImageNode;
    node->kind = kind;
    node->pointerShape = pointerShape;
    // The array must match the size exactly: 32 by 32 needs 1024 values. Widening before the
    // multiplication keeps large sizes from overflowing int.
    const bool valid = pixels.width > 0 && pixels.height > 0 &&
                       pixels.argb.size() == std::size_t(pixels.width) * std::size_t(pixels.height);
    if (valid) {
        node->pixels = std::move(pixels);
        // Incremented first, so the first handle is 1 and 0 stays free to mean failure.
        node->systemHandle = ++r.lastHandle;
    }
    node->next = r.first;
    if (r.first) r.first->previous = node;
    r.first = node;
    ++r.count;
    Image image;
    image.node_ = node;
    return image;
}

const Image& noImage() {
    static const Image empty;
    return empty;
}

ImageSize imageSize(const Image& image) {
    const ImagePixels* p = image.pixels();
    return p ? ImageSize{p->width, p->height} : ImageSize{};
}

int imageKind(const Image& image) { return image.node_ ? image.node_->kind : 0; }

std::uintptr_t imageSystemHandle(const Image& image) { return image.node_ ? image.node_->systemHandle : 0; }

// Counts nodes, failed loads included, and not the handles that share them.
int imageNodeCount() { return registry().count; }

void registerImageResource(int id, std::span<const std::uint8_t> fileBytes) { registry().resources[id] = fileBytes; }

void setSystemImageProvider(SystemImageProvider provider) { registry().systemProvider = std::move(provider); }

void setImageScreenSize(int width, int height) { registry().screen = ImageSize{width, height}; }

ImageSize imageScreenSize() { return registry().screen; }

Image imageFromResource(int kind, int id) {
    ImageRegistry& r = registry();
    // The checks rely on the order of the kinds: those from SystemIcon to SystemBitmap come from
    // the provider, the lower ones from the resources. A kind out of range gives an empty handle
    // without a node.
    if (kind < IconImage || kind > SystemBitmap) return Image();
    if (kind >= SystemIcon) {
        ImagePixels pixels;
        if (r.systemProvider) pixels = r.systemProvider(kind, id);
        return Image::make(kind, std::move(pixels));
    }
    auto found = r.resources.find(id);
    if (found == r.resources.end()) return Image::make(kind, ImagePixels{});
    DecodedImage decoded = decodeOs2Image(found->second, r.screen.width, r.screen.height);
    // A pointer resource must hold an icon or pointer, a bitmap resource a bitmap.
    const bool wanted = kind == BitmapImage ? decoded.kind == BitmapImage : decoded.kind != BitmapImage;
    if (!decoded.ok || !wanted) return Image::make(kind, ImagePixels{});
    return Image::make(kind, std::move(decoded.pixels), decoded.pointerShape);
}

Image imageFromFile(const String& fileName) {
    if (fileName.isAbsent() || fileName.length() == 0) return Image();
    std::ifstream in(fileName.str(), std::ios::binary);
    if (!in) return Image::make(BitmapImage, ImagePixels{});
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and is caught by the first test, before the cast would turn it into
    // a huge number.
    if (size < 26 || std::uint64_t(size) > maxImageFileBytes) return Image::make(BitmapImage, ImagePixels{});
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read counts as a failed load, so a partly filled buffer never reaches the decoder.
    if (in.gcount() != size) return Image::make(BitmapImage, ImagePixels{});
    const ImageRegistry& r = registry();
    // The decoder decides the kind here; unlike a resource, a file may hold any kind it accepts.
    return fromDecoded(decodeOs2Image(bytes, r.screen.width, r.screen.height));
}

}  // namespace velmaroon
