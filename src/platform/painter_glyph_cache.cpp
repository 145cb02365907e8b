#include "platform/painter_glyph_cache.h"
#include "base/draw_target.h"

#include <QPaintDevice>
#include <algorithm>
#include <list>
#include <unordered_map>

namespace velmaroon {

namespace {

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& k) const {
        std::uint64_t h = std::uint64_t(k.shape & 0x1FF) | std::uint64_t(k.colour & 0xFFFFFF) << 9 |
                          std::uint64_t(k.lineType & 7) << 33 | std::uint64_t(k.width & 3) << 36 |
                          std::uint64_t(k.phaseX & 15) << 38 | std::uint64_t(k.phaseY & 15) << 42 |
                          std::uint64_t(k.pixelScale & 15) << 46 | std::uint64_t(k.size & 0x3FFF) << 50;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return std::size_t(h);
    }
};

// A shape rendered on its own: premultiplied ARGB, transparent around the ink,
// pixelScale pixels per device unit. Its top-left pixel lies `left` device units
// right of its origin (the pen, or a line's start) and its top edge `rise` device
// units above the origin's row.
struct GlyphSprite {
    QImage image;
    int width = 0;  // device units
    int height = 0;
    int left = 0;
    int rise = 0;
    std::size_t bytes() const { return std::size_t(image.sizeInBytes()) + 128; }
};

// The least recently drawn characters leave first once the budget is reached.
class GlyphCache {
public:
    const GlyphSprite* find(const GlyphKey& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    const GlyphSprite* insert(const GlyphKey& key, GlyphSprite sprite) {
        bytes_ += sprite.bytes();
        entries_.emplace_front(key, std::move(sprite));
        index_[key] = entries_.begin();
        while (bytes_ > painterGlyphCacheBudget && entries_.size() > 1) {
            bytes_ -= entries_.back().second.bytes();
            index_.erase(entries_.back().first);
            entries_.pop_back();
        }
        return &entries_.front().second;
    }

    std::size_t bytes() const { return bytes_; }

    void clear() {
        index_.clear();
        entries_.clear();
        bytes_ = 0;
    }

private:
    using Entry = std::pair<GlyphKey, GlyphSprite>;
    std::list<Entry> entries_;  // most recently drawn first
    std::unordered_map<GlyphKey, std::list<Entry>::iterator, GlyphKeyHash> index_;
    std::size_t bytes_ = 0;
};

GlyphCache& glyphCache() {
    thread_local GlyphCache cache;
    return cache;
}

// A single character image larger than this is not kept; it is stroked directly.
constexpr std::size_t largestSprite = painterGlyphCacheBudget / 64;

}  // namespace

// The painter's device in pixels.
QRectF pixelRect(const QPaintDevice& device) {
    // Images and pixmaps count in pixels, other devices (widgets) in device units.
    const int type = device.devType();
    const qreal ratio = (type == QInternal::Image || type == QInternal::Pixmap) ? 1.0 : device.devicePixelRatio();
    return QRectF(0, 0, device.width() * ratio, device.height() * ratio);
}

bool drawFromCache(QPainter& painter, int deviceHeight, const GlyphKey& key, DevicePoint origin,
                   std::span<const DeviceSegment> segments, int margin, bool mayOverhang) {
    GlyphCache& cache = glyphCache();
    const GlyphSprite* sprite = cache.find(key);
    GlyphSprite made;
    if (!sprite) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool first = true;
        for (const DeviceSegment& s : segments)
            for (const DevicePoint& p : {s.from, s.to}) {
                const int x = p.x - origin.x, y = p.y - origin.y;
                minX = first ? x : std::min(minX, x);
                maxX = first ? x : std::max(maxX, x);
                minY = first ? y : std::min(minY, y);
                maxY = first ? y : std::max(maxY, y);
                first = false;
            }
        made.width = maxX - minX + 1 + 2 * margin;
        made.height = maxY - minY + 1 + 2 * margin;
        made.left = minX - margin;
        made.rise = made.height + minY - margin;
        const std::size_t pixels =
            std::size_t(made.width) * std::size_t(made.height) * std::size_t(key.pixelScale * key.pixelScale);
        if (pixels * 4 > largestSprite) return false;
    }
    const GlyphSprite& shape = sprite ? *sprite : made;
    const QPointF topLeft(origin.x + shape.left, deviceHeight - origin.y - shape.rise);
    const QRectF onDevice = painter.deviceTransform().mapRect(QRectF(topLeft, QSizeF(shape.width, shape.height)));
    const QRectF device = pixelRect(*painter.device());
    if (mayOverhang ? !device.intersects(onDevice) : !device.contains(onDevice)) return false;
    if (!sprite) {
        made.image =
            QImage(made.width * key.pixelScale, made.height * key.pixelScale, QImage::Format_ARGB32_Premultiplied);
        if (made.image.isNull()) return false;
        made.image.setDevicePixelRatio(key.pixelScale);
        made.image.fill(Qt::transparent);
        {
            // The same strokes through the same kind of target, shifted by whole units.
            QPainter spritePainter(&made.image);
            PainterTarget target(spritePainter, made.height);
            target.setGlyphCacheEnabled(false);
            target.setPen(key.colour, key.lineType, LineWidth(key.width));
            const int dx = -made.left - origin.x, dy = made.height - made.rise - origin.y;
            for (const DeviceSegment& s : segments) target.line(s.from.x + dx, s.from.y + dy, s.to.x + dx, s.to.y + dy);
        }
        sprite = cache.insert(key, std::move(made));
    }
    painter.drawImage(topLeft, sprite->image);
    return true;
}

std::size_t painterGlyphCacheBytes() { return glyphCache().bytes(); }

void clearPainterGlyphCache() { glyphCache().clear(); }

}  // namespace velmaroon
