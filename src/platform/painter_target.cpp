#include "platform/painter_target.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <cmath>

namespace velmaroon {

namespace {

QColor qcolour(std::uint32_t rgb) { return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Code page 437, bytes 128..255.
constexpr char16_t cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC,
    0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310,
    0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C,
    0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF,
    0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2,
    0x25A0, 0x00A0,
};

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

QString painterTextFromCp437(std::string_view bytes) {
    QString out;
    out.reserve(int(bytes.size()));
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b < 128 ? QChar(b) : QChar(cp437High[b - 128]));
    }
    return out;
}

QImage painterImageOf(const Image& image, int flags) {
    const ImagePixels* pixels = image.pixels();
    if (!pixels || imageKind(image) == SystemIcon) return QImage();
    QImage out(pixels->width, pixels->height, QImage::Format_ARGB32);
    for (int y = 0; y < pixels->height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(pixels->height - 1 - y));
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
    if (x1 == x2 && y1 == y2) painter_.drawPoint(map(x1, y1));
    else painter_.drawLine(map(x1, y1), map(x2, y2));
    position_ = {x2, y2};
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
    const QString s = painterTextFromCp437(bytes);
    const QFontMetricsF metrics(painter_.font());
    const qreal width = metrics.horizontalAdvance(s);
    const qreal baseline = height_ - position_.y;
    painter_.fillRect(QRectF(position_.x, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()),
                      qcolour(backColour_));
    painter_.drawText(QPointF(position_.x, baseline), s);
    position_.x += int(std::lround(width));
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
    lineType_ = (type >= 0 && type < lineTypeCount) ? type : LineDefault;
    applyPen();
}

void PainterTarget::setLineWidth(LineWidth width) {
    width_ = width;
    applyPen();
}

PainterImageTarget::Holder::Holder(int width, int height, qreal ratio)
    : image(std::max(1, int(std::lround(width * ratio))), std::max(1, int(std::lround(height * ratio))),
            QImage::Format_RGB32) {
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
