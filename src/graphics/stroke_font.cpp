#include "graphics/stroke_font.h"

#include "graphics/stroke_font_data.h"

namespace velmaroon {

const StrokeFont& strokeFont() {
    static const StrokeFont font = [] {
        StrokeFont f;
        const std::uint8_t* p = strokedata::glyphs;
        const std::uint8_t* end = p + sizeof strokedata::glyphs;
        while (p < end) {
            StrokeGlyph& g = f.glyphs_[p[0]];
            g.advance = p[1];
            g.count = p[2];
            g.points = p + 3;
            p += 3 + 2 * std::size_t{g.count};
        }
        return f;
    }();
    return font;
}

void drawGlyph(AppState& state, VirtualPoint& pen, GlyphCode code) {
    const StrokeGlyph& glyph = strokeFont()[code];
    if (glyph.count == 0) return;
    DrawTarget* target = state.drawSurface;
    const bool coloured = state.colourMode != 0 && target != nullptr;
    std::uint32_t saved = 0;
    if (coloured) {
        saved = target->colour();
        target->setColour(glyphColour(code));
    }
    if (target) {
        // The strokes in device units, mapped point by point as drawLine maps them.
        DeviceSegment segments[256];
        int count = 0;
        bool exact = true;
        VirtualPoint q{0, 0};
        for (int i = 0; i < glyph.count; ++i) {
            const VirtualPoint p = q;
            const int x = glyph.x(i);
            if (x >= 128) {
                q = {x - 128, glyph.y(i)};
                DeviceSegment& s = segments[count++];
                exact = toDeviceExact(state, {pen.x + p.x, pen.y + p.y}, s.from) && exact;
                exact = toDeviceExact(state, {pen.x + q.x, pen.y + q.y}, s.to) && exact;
            } else {
                q = {x, glyph.y(i)};
            }
        }
        // The target may draw the character whole. Its shape relative to the pen's
        // device point depends only on the code, the scale and the pen's sub-unit
        // phases while the pen and every point map without truncating below zero or
        // wrapping: then (pen * scale + offset * scale) / 10 - pen * scale / 10 is
        // (phase + offset * scale) / 10.
        bool drawn = false;
        DevicePoint origin;
        if (count > 0 && exact && state.scaleTenths > 0 && pen.x >= 0 && pen.y >= 0 &&
            toDeviceExact(state, pen, origin)) {
            GlyphStrokes whole;
            whole.code = code;
            whole.scaleTenths = state.scaleTenths;
            whole.phaseX = int(std::int64_t{pen.x} * state.scaleTenths % 10);
            whole.phaseY = int(std::int64_t{pen.y} * state.scaleTenths % 10);
            whole.pen = origin;
            whole.segments = std::span<const DeviceSegment>(segments, std::size_t(count));
            drawn = target->glyph(whole);
        }
        if (!drawn)
            for (int i = 0; i < count; ++i)
                target->line(segments[i].from.x, segments[i].from.y, segments[i].to.x, segments[i].to.y);
    }
    pen.x += glyph.advance;
    if (coloured) target->setColour(saved);
}

void drawStrokeText(AppState& state, int x, int y, std::string_view text) {
    VirtualPoint pen{x, y};
    for (char c : text) drawGlyph(state, pen, static_cast<GlyphCode>(c));
}

int strokeTextWidth(std::string_view text) {
    int width = 0;
    const StrokeFont& font = strokeFont();
    for (char c : text) {
        const StrokeGlyph& g = font[static_cast<GlyphCode>(c)];
        if (g.count != 0) width += g.advance;
    }
    return width;
}

}  // namespace velmaroon
