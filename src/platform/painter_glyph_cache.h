#pragma once
// The painter targets' cache of pre-rendered shapes: stroke-font characters and
// long horizontal lines drawn once into an image of their own and then laid onto
// the page, so that a view's many characters cost an image copy each. The cache is
// per thread and holds at most painterGlyphCacheBudget bytes.
#include <QPainter>
#include <cstdint>
#include <span>

#include "platform/painter_target.h"
#include "base/draw_target.h"

namespace velmaroon {

// Everything that changes the pixels of a pre-rendered shape: a stroke-font
// character (shape = its code, size = the scale) or a long horizontal line (shape
// horizontalLineShape, size = its signed length in device units).
struct GlyphKey {
    int shape;
    int size;
    int phaseX;
    int phaseY;
    std::uint32_t colour;
    int lineType;
    int width;
    int pixelScale;  // pixels per device unit
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

constexpr int horizontalLineShape = 256;
// Qt strokes an antialiased horizontal line one unit wide pixel by pixel, some
// 0.2 ms for the width of a page; a line at least this long is drawn from the cache.
constexpr int shortestCachedLine = 32;

// Device units of clear border around a character's strokes: the pen, one unit
// wide, reaches half a unit past a stroke's end points, antialiasing no further.
constexpr int spriteMargin = 2;
// A horizontal line one unit wide between pixel centres covers just the pixels of
// its row from one end to the other (the round caps end on pixel edges), so its
// image needs no border.
constexpr int lineSpriteMargin = 0;

// The painter's device in pixels (images and pixmaps count in pixels, widgets in
// device units times their pixel ratio).
QRectF pixelRect(const QPaintDevice& device);

// Lays the shape's image from the cache onto the painter with its origin at the
// device point origin, rendering it first from the segments (device units, drawn
// in order) when it is not there yet, with margin device units of border around
// their end points. False, and nothing drawn, when the image would be too large or
// would not lie wholly on the device: Qt cuts strokes that leave the device before
// rasterising them, which changes their edge pixels. Where mayOverhang is set the
// caller knows that cutting leaves the pixels on the device as they are, and the
// image need only meet the device.
bool drawFromCache(QPainter& painter, int deviceHeight, const GlyphKey& key, DevicePoint origin,
                   std::span<const DeviceSegment> segments, int margin, bool mayOverhang = false);

}  // namespace velmaroon
