#include "base/image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <utility>

#include "base/os2_bitmap.h"

namespace velmaroon {

// One loaded image. The nodes form one doubly linked list for the whole program.
struct ImageNode {
    int references = 1;
    int kind = 0;
    std::uintptr_t systemHandle = 0;  // 0 when loading failed
    ImagePixels pixels;
    ImageNode* previous = nullptr;
    ImageNode* next = nullptr;
};

namespace {

struct ImageRegistry {
    ImageNode* first = nullptr;
    int count = 0;
    std::uintptr_t lastHandle = 0;
    std::map<int, std::span<const std::uint8_t>> resources;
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
    return Image::make(decoded.kind, std::move(decoded.pixels));
}

}  // namespace

Image::Image(const Image& other) : node_(other.node_) { retain(node_); }

Image::Image(Image&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}

Image& Image::operator=(const Image& other) {
    ImageNode* old = node_;
    retain(other.node_);
    node_ = other.node_;
    release(old);
    return *this;
}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        ImageNode* old = node_;
        node_ = std::exchange(other.node_, nullptr);
        release(old);
    }
    return *this;
}

Image::~Image() { release(node_); }

const ImagePixels* Image::pixels() const {
    if (!node_ || node_->systemHandle == 0) return nullptr;
    return &node_->pixels;
}

Image Image::make(int kind, ImagePixels pixels) {
    ImageRegistry& r = registry();
    auto* node = new ImageNode;
    node->kind = kind;
    const bool valid = pixels.width > 0 && pixels.height > 0 &&
                       pixels.argb.size() == std::size_t(pixels.width) * std::size_t(pixels.height);
    if (valid) {
        node->pixels = std::move(pixels);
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

ImageSize imageSize(const Image& image) {
    const ImagePixels* p = image.pixels();
    return p ? ImageSize{p->width, p->height} : ImageSize{};
}

int imageKind(const Image& image) { return image.node_ ? image.node_->kind : 0; }

std::uintptr_t imageSystemHandle(const Image& image) { return image.node_ ? image.node_->systemHandle : 0; }

int imageNodeCount() { return registry().count; }

void registerImageResource(int id, std::span<const std::uint8_t> fileBytes) { registry().resources[id] = fileBytes; }

void setImageScreenSize(int width, int height) { registry().screen = ImageSize{width, height}; }

ImageSize imageScreenSize() { return registry().screen; }

Image imageFromResource(int kind, int id) {
    ImageRegistry& r = registry();
    if (kind < IconImage || kind > SystemBitmap) return Image();
    if (kind >= SystemIcon) return Image::make(kind, ImagePixels{});
    auto found = r.resources.find(id);
    if (found == r.resources.end()) return Image::make(kind, ImagePixels{});
    DecodedImage decoded = decodeOs2Image(found->second, r.screen.width, r.screen.height);
    // A pointer resource must hold an icon or pointer, a bitmap resource a bitmap.
    const bool wanted = kind == BitmapImage ? decoded.kind == BitmapImage : decoded.kind != BitmapImage;
    if (!decoded.ok || !wanted) return Image::make(kind, ImagePixels{});
    return Image::make(kind, std::move(decoded.pixels));
}

const char* imageRefusalText(ImageRefusal refusal) {
    switch (refusal) {
    case ImageRefusal::None: return "";
    case ImageRefusal::Unreadable: return "Het bestand bestaat niet of kan niet worden gelezen.";
    case ImageRefusal::TooShort: return "Het bestand is te kort voor een bitmap.";
    case ImageRefusal::NotAnImage: return "Het bestand is geen bitmap (BMP) van OS/2 of Windows.";
    case ImageRefusal::Compressed:
        return "De bitmap is gecomprimeerd; sla hem in een tekenprogramma ongecomprimeerd op.";
    case ImageRefusal::UnknownDepth:
        return "De bitmap heeft een kleurdiepte die niet gelezen wordt; sla hem op met 1, 4, 8, 16, 24 of 32 bits "
               "per pixel.";
    case ImageRefusal::TooLarge:
        return "De bitmap is te groot (hoogstens 32767 pixels breed of hoog, 64 miljoen pixels in totaal).";
    case ImageRefusal::Damaged: return "Het bestand is beschadigd of onvolledig.";
    }
    return "";
}

Image imageFromFile(const String& fileName, ImageRefusal* refusal) {
    ImageRefusal ignored = ImageRefusal::None;
    ImageRefusal& reason = refusal != nullptr ? *refusal : ignored;
    reason = ImageRefusal::None;
    if (fileName.isAbsent() || fileName.length() == 0) return Image();
    const auto refused = [&reason](ImageRefusal why) {
        reason = why;
        return Image::make(BitmapImage, ImagePixels{});
    };
    // Read without waiting: a FIFO or a device put in the file's place is refused
    // instead of stopping the program.
    const int fd = ::open(fileName.str().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refused(ImageRefusal::Unreadable);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return refused(ImageRefusal::Unreadable);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size < 26 || size > maxImageFileBytes) {
        ::close(fd);
        return refused(size < 26 ? ImageRefusal::TooShort : ImageRefusal::TooLarge);
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size()) return refused(ImageRefusal::Unreadable);  // it shrank while being read
    const ImageRegistry& r = registry();
    DecodedImage decoded = decodeOs2Image(bytes, r.screen.width, r.screen.height);
    reason = decoded.refusal;
    return fromDecoded(std::move(decoded));
}

}  // namespace velmaroon
