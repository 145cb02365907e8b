#include "graphics/draw_surface.h"

namespace velmaroon {

namespace {

struct WidePoint {
    std::int64_t x, y;
};

// The mapping before the 16-bit step: 64-bit products keep absurd scales defined;
// the page's own values fit 32 bits.
WidePoint wideDevicePoint(const AppState& state, VirtualPoint p) {
    return {std::int64_t{state.originX} + state.toolbarWidth + std::int64_t{p.x} * state.scaleTenths / 10,
            std::int64_t{state.originY} + std::int64_t{p.y} * state.scaleTenths / 10};
}

DevicePoint narrowed(WidePoint w) { return {static_cast<std::int16_t>(w.x), static_cast<std::int16_t>(w.y)}; }

}  // namespace

DevicePoint toDevice(const AppState& state, VirtualPoint p) { return narrowed(wideDevicePoint(state, p)); }

bool toDeviceExact(const AppState& state, VirtualPoint p, DevicePoint& out) {
    const WidePoint w = wideDevicePoint(state, p);
    out = narrowed(w);
    return out.x == w.x && out.y == w.y;
}

int toDeviceRadius(const AppState& state, int radius) {
    return static_cast<int>(std::int64_t{radius} * state.scaleTenths / 10);
}

void drawLine(AppState& state, VirtualPoint from, VirtualPoint to) {
    if (!state.drawSurface) return;
    const DevicePoint a = toDevice(state, from);
    const DevicePoint b = toDevice(state, to);
    state.drawSurface->line(a.x, a.y, b.x, b.y);
}

void drawGridLine(AppState& state, VirtualPoint from, VirtualPoint to) {
    if (!state.drawSurface) return;
    if (state.colourMode == 0) {
        drawLine(state, from, to);
        return;
    }
    const std::uint32_t saved = state.drawSurface->colour();
    state.drawSurface->setColour(gridColour);
    drawLine(state, from, to);
    state.drawSurface->setColour(saved);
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
