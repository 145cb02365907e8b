/*
 * Maps points and lengths of the virtual page to device units, draws lines between mapped points
 * and picks colours by code or line type. A point is computed in 64 bits and then narrowed to 16,
 * and the line calls pass the narrowed points to the context's target. No state is kept between
 * calls.
 */
#include "graphics/draw_surface.h"

namespace velmaroon {

namespace {

struct WidePoint {
    std::int64_t x, y;
};

// The mapping before the 16-bit step: 64-bit products keep absurd scales defined;
// the page's own values fit 32 bits.
WidePoint wideDevicePoint(const DrawContext& draw, VirtualPoint p) {
    // Multiplying before dividing keeps the tenths: x 7 at scale 32 gives 224 / 10 = 22, where
    // dividing first would give 21.
    return {std::int64_t{draw.page.originX} + draw.page.toolbarWidth + std::int64_t{p.x} * draw.page.scaleTenths / 10,
            std::int64_t{draw.page.originY} + std::int64_t{p.y} * draw.page.scaleTenths / 10};
}

DevicePoint narrowed(WidePoint w) { return {static_cast<std::int16_t>(w.x), static_cast<std::int16_t>(w.y)}; }

}  // namespace

DevicePoint toDevice(const DrawContext& draw, VirtualPoint p) { return narrowed(wideDevicePoint(draw, p)); }

bool toDeviceExact(const DrawContext& draw, VirtualPoint p, DevicePoint& out) {
    const WidePoint w = wideDevicePoint(draw, p);
    out = narrowed(w);
    // A wide 40000 narrows to -25536, so the comparison fails; out has been written by then in
    // either case.
    return out.x == w.x && out.y == w.y;
}

int toDeviceRadius(const DrawContext& draw, int radius) {
    return static_cast<int>(std::int64_t{radius} * draw.page.scaleTenths / 10);
}

void drawLine(const DrawContext& draw, VirtualPoint from, VirtualPoint to) {
    if (!draw.target) return;
    const DevicePoint a = toDevice(draw, from);
    const DevicePoint b = toDevice(draw, to);
    draw.target->line(a.x, a.y, b.x, b.y);
}

void drawGridLine(const DrawContext& draw, VirtualPoint from, VirtualPoint to) {
    // Tested here as well as in drawLine, because the colour is read from the target first.
    if (!draw.target) return;
    if (draw.colourMode == 0) {
        drawLine(draw, from, to);
        return;
    }
    const std::uint32_t saved = draw.target->colour();
    draw.target->setColour(gridColour);
    drawLine(draw, from, to);
    draw.target->setColour(saved);
}

std::uint32_t glyphColour(int code) {
    if (code >= 165) return aspectGlyphColour;
    if (code >= 150) return signGlyphColour;
    if (code >= 128) return pointGlyphColour;
    return textGlyphColour;
}

std::uint32_t aspectLineColour(int lineType) {
    // Dark enough to read on the grey screen and on white paper alike.
    if (lineType >= 7) return 0xD00000;
    if (lineType >= 5) return 0x008A00;
    if (lineType == 4) return 0xB05A00;
    return 0x0000FF;
}

}  // namespace velmaroon
