#include "platform/painter_target.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/mman.h>
#include <utility>

#include "platform/painter_glyph_cache.h"
#include "platform/qt_text.h"

namespace velmaroon {

namespace {

// An unknown line type draws as the default one.
int knownLineType(int type) { return type >= 0 && type < lineTypeCount ? type : LineDefault; }

QColor qcolour(std::uint32_t rgb) { return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

QList<qreal> painterDashPattern(int lineType) {
    switch (lineType) {
    case LineDot: return {1, 2};
    case LineShortDash: return {3, 3};
    case LineDashDot: return {6, 3, 1, 3};
    case LineDoubleDot: return {1, 2, 1, 6};
    case LineLongDash: return {10, 4};
    case LineDashDoubleDot: return {6, 3, 1, 3, 1, 3};
    default: return {};
    }
}

QImage painterImageOf(const Image& image, int flags) {
    const ImagePixels* pixels = image.pixels();
    if (!pixels || imageKind(image) == SystemIcon) return QImage();
    QImage out(pixels->width, pixels->height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels->height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(pixels->height - 1 - y));
        if (flags != ImageInverted && flags != ImageHalftone) {
            std::memcpy(row, pixels->argb.data() + std::size_t(y) * pixels->width, std::size_t(pixels->width) * 4);
            continue;
        }
        for (int x = 0; x < pixels->width; ++x) {
            std::uint32_t p = pixels->argb[std::size_t(y) * pixels->width + x];
            if (flags == ImageInverted) p ^= 0x00FFFFFF;
            if (flags == ImageHalftone && (x + y) % 2 == 1) p &= 0x00FFFFFF;  // every other pixel left out
            row[x] = p;
        }
    }
    return out;
}

PainterTarget::PainterTarget(QPainter& painter, int deviceHeight) : painter_(painter), height_(deviceHeight) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    applyPen();
}

QPointF PainterTarget::map(int x, int y) const { return QPointF(x + 0.5, height_ - y - 0.5); }

void PainterTarget::applyPen() {
    QPen pen(qcolour(colour_));
    pen.setWidthF(width_ == LineWidth::Thick ? 2.0 : 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    const QList<qreal> dashes = painterDashPattern(lineType_);
    if (dashes.isEmpty()) {
        pen.setCapStyle(Qt::RoundCap);
    } else {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
}

void PainterTarget::moveTo(int x, int y) { position_ = {x, y}; }

void PainterTarget::line(int x1, int y1, int x2, int y2) {
    position_ = {x2, y2};
    if (y1 == y2 && std::abs(x2 - x1) >= shortestCachedLine) {
        if (const int pixelScale = wholePixelScale(); pixelScale != 0) {
            const GlyphKey key{horizontalLineShape, x2 - x1, 0, 0, colour_, lineType_, int(width_), pixelScale};
            const DeviceSegment segment{{x1, y1}, {x2, y2}};
            // Qt cuts a line at the edges of the device before stroking it; that leaves
            // the pixels on the device alone, except that a dash pattern then begins
            // where the cut line begins. A solid line, or one that begins on the device,
            // may therefore run past the edges (grid lines drawn up to the right edge do).
            const QRectF start = painter_.deviceTransform().mapRect(QRectF(x1, height_ - y1 - 1, 1, 1));
            const bool mayOverhang =
                painterDashPattern(lineType_).isEmpty() || pixelRect(*painter_.device()).contains(start);
            if (drawFromCache(painter_, height_, key, {x1, y1}, {&segment, 1}, lineSpriteMargin, mayOverhang)) return;
        }
    }
    if (x1 == x2 && y1 == y2) painter_.drawPoint(map(x1, y1));
    else painter_.drawLine(map(x1, y1), map(x2, y2));
}

void PainterTarget::box(int x, int y, int rounding, bool filled) {
    const int left = std::min(position_.x, x), right = std::max(position_.x, x);
    const int bottom = std::min(position_.y, y), top = std::max(position_.y, y);
    if (filled) {
        // The filled area covers both corner pixels; the outline runs through their centres.
        const QRectF area(left, height_ - top - 1, right - left + 1, top - bottom + 1);
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(qcolour(colour_));
        if (rounding > 0) painter_.drawRoundedRect(area, rounding, rounding);
        else painter_.drawRect(area);
        painter_.restore();
    }
    const QRectF outline(map(left, top), map(right, bottom));
    if (rounding > 0) painter_.drawRoundedRect(outline, rounding, rounding);
    else painter_.drawRect(outline);
}

void PainterTarget::circle(int radius, bool filled) {
    if (radius < 0) return;
    const QPointF centre = map(position_.x, position_.y);
    if (filled) {
        painter_.save();
        painter_.setBrush(qcolour(colour_));
        painter_.drawEllipse(centre, radius, radius);
        painter_.restore();
    } else {
        painter_.drawEllipse(centre, radius, radius);
    }
}

void PainterTarget::text(std::string_view bytes) {
    const QString s = toQString(bytes);
    const QFontMetricsF metrics(painter_.font());
    const qreal width = metrics.horizontalAdvance(s);
    const qreal baseline = height_ - position_.y;
    painter_.fillRect(QRectF(position_.x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                      qcolour(backColour_));
    painter_.drawText(QPointF(position_.x, baseline), s);
    position_.x += int(std::lround(width));
}

QString PainterTarget::textLayerText(std::string_view bytes) {
    // The point symbols 128 (the Sun) .. 146 (the part of fortune): their Unicode
    // signs; the letters the strokes draw for the Ascendant, Medium Coeli, East Point
    // and Vertex; the names of the three bodies that have no sign.
    static const char* const points[19] = {"\u2609", "\u263D", "\u263F", "\u2640",     "\u2642", "\u2643",  "\u2644",
                                           "\u2645", "\u2646", "\u2647", "Persephone", "Hermes", "Demeter", "\u260A",
                                           "As",     "Mc",     "Ep",     "Vx",         "\u2295"};
    // The aspect rows 165 .. 176 as the strokes draw them: the aspect's sign, with a
    // dash after it when the aspect is outgoing and before it when incoming. The
    // sextile's own sign (U+26B9) is in none of the system's usual fonts, and a
    // character no font has is lost from the page: the six-pointed star U+2736
    // stands in for it.
    static const char* const aspects[12] = {"\u260C",  "\u260C-", "\u2736-", "\u25A1-", "\u25B3-", "\u260D",
                                            "\u260D-", "-\u260D", "-\u25B3", "-\u25A1", "-\u2736", "-\u260C"};
    // Chiron and Lilith have their signs; the minor aspects 178 .. 183 have signs
    // in none of the system's usual fonts, so they go in as the short names
    // astrologers write.
    static const char* const extraPoints[2] = {"\u26B7", "\u26B8"};
    static const char* const minorAspects[6] = {"SSx", "Qcx", "SSq", "Ses", "Q", "bQ"};
    QString out;
    for (char c : bytes) {
        const auto code = static_cast<unsigned char>(c);
        if (code == '`') out += QChar(0x00B0);
        else if (code >= 32 && code < 127) out += QLatin1Char(c);
        else if (code == 127) out += QChar(0x211E);  // retrograde
        else if (code >= 128 && code < 147) out += QString::fromUtf8(points[code - 128]);
        else if (code >= 147 && code < 149) out += QString::fromUtf8(extraPoints[code - 147]);
        else if (code >= 150 && code < 162) out += QChar(char16_t(0x2648 + code - 150));  // Aries .. Pisces
        else if (code >= 165 && code < 177) out += QString::fromUtf8(aspects[code - 165]);
        else if (code >= 178 && code < 184) out += QString::fromUtf8(minorAspects[code - 178]);
        else out += QLatin1Char(' ');
    }
    return out;
}

void PainterTarget::textLayer(int x, int y, int height, int width, std::string_view bytes) {
    const QPaintDevice* device = painter_.device();
    const QPaintEngine* engine = painter_.paintEngine();
    const bool paged =
        (device && device->devType() == QInternal::Printer) || (engine && engine->type() == QPaintEngine::Pdf);
    if (!paged) return;
    if (height <= 0 || width <= 0) return;
    const QString text = textLayerText(bytes);
    painter_.save();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, int(std::lround(height / 0.73))));
    painter_.setFont(font);
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    painter_.translate(x, height_ - y);
    if (natural > 0) painter_.scale(width / natural, 1.0);
    painter_.setPen(QColor(0, 0, 0, 0));
    painter_.drawText(QPointF(0, 0), text);
    painter_.restore();
}

void PainterTarget::drawImage(const Image& image, int flags) {
    const Image held = image;  // the image stays alive for the whole call
    const QImage picture = painterImageOf(held, flags);
    if (picture.isNull()) return;
    painter_.drawImage(QPointF(position_.x, height_ - position_.y - picture.height()), picture);
}

void PainterTarget::setColour(std::uint32_t rgb) {
    colour_ = rgb & 0xFFFFFF;
    applyPen();
}

void PainterTarget::setLineType(int type) {
    lineType_ = knownLineType(type);
    applyPen();
}

void PainterTarget::setPen(std::uint32_t rgb, int type, LineWidth width) {
    colour_ = rgb & 0xFFFFFF;
    lineType_ = knownLineType(type);
    width_ = width;
    applyPen();
}

void PainterTarget::setLineWidth(LineWidth width) {
    width_ = width;
    applyPen();
}

int PainterTarget::wholePixelScale() const {
    // Thick strokes get round joins and caps from curves that Qt flattens where they
    // lie on the device, so their edge pixels change a little with the position; one
    // unit wide strokes are the same at every whole-pixel position.
    if (!glyphCache_ || width_ != LineWidth::Normal || !painter_.isActive()) return 0;
    const QPaintEngine* engine = painter_.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return 0;
    if (!painter_.testRenderHint(QPainter::Antialiasing)) return 0;
    if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver || painter_.opacity() != 1.0) return 0;
    // A character image is laid down whole pixel for pixel, so it looks like the
    // strokes only where a device unit is a whole number of pixels and the device
    // grid sits on the pixel grid.
    const QTransform t = painter_.deviceTransform();
    if (t.type() > QTransform::TxScale) return 0;
    const qreal k = t.m11();
    if (t.m22() != k || k < 1 || k > 8 || k != std::floor(k)) return 0;
    if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return 0;
    return int(k);
}

bool PainterTarget::glyph(const GlyphStrokes& strokes) {
    if (strokes.segments.empty()) return false;
    const int pixelScale = wholePixelScale();
    if (pixelScale == 0) return false;
    const GlyphKey key{strokes.code, strokes.scaleTenths, strokes.phaseX, strokes.phaseY,
                       colour_,      lineType_,           int(width_),    pixelScale};
    if (!drawFromCache(painter_, height_, key, strokes.pen, strokes.segments, spriteMargin)) return false;
    position_ = strokes.segments.back().to;
    return true;
}

namespace {

// The pixels of a large image in memory of their own, which the system is asked
// to back with huge pages: a 3840 x 2160 picture is 33 MB, whose first touch
// would otherwise take some 8000 page faults. Small images stay on the heap.
constexpr std::size_t hugeImageBytes = std::size_t{8} << 20;

void releasePixels(void* info) {
    const auto* mapping = static_cast<std::pair<void*, std::size_t>*>(info);
    munmap(mapping->first, mapping->second);
    delete mapping;
}

QImage newImage(int width, int height) {
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bytes < hugeImageBytes) return QImage(width, height, QImage::Format_RGB32);
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED) return QImage(width, height, QImage::Format_RGB32);
    madvise(pixels, bytes, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(pixels), width, height, qsizetype(width) * 4, QImage::Format_RGB32, releasePixels,
                  new std::pair<void*, std::size_t>(pixels, bytes));
}

}  // namespace

PainterImageTarget::Holder::Holder(int width, int height, qreal ratio)
    : image(newImage(std::max(1, int(std::lround(width * ratio))), std::max(1, int(std::lround(height * ratio))))) {
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    painter.begin(&image);
}

PainterImageTarget::Holder* PainterImageTarget::makeHolder(int width, int height, qreal ratio) {
    return new Holder(width, height, ratio);
}

PainterImageTarget::PainterImageTarget(int width, int height, qreal devicePixelRatio)
    : PainterImageTarget(makeHolder(width, height, devicePixelRatio), height) {}

PainterImageTarget::PainterImageTarget(Holder* holder, int height)
    : PainterTarget(holder->painter, height), holder_(holder) {}

PainterImageTarget::~PainterImageTarget() = default;

void PainterImageTarget::clear(std::uint32_t rgb) {
    painter().save();
    painter().setCompositionMode(QPainter::CompositionMode_Source);
    painter().fillRect(QRectF(QPointF(0, 0), holder_->image.deviceIndependentSize()), qcolour(rgb));
    painter().restore();
}

const QImage& PainterImageTarget::image() {
    // Drawing on a QImage is immediate; the image is complete at any moment.
    return holder_->image;
}

}  // namespace velmaroon
