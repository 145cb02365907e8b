#include "graphics/stroke_font.h"

#include <algorithm>

#include "graphics/stroke_font_data.h"
#include "base/draw_target.h"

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

void drawGlyph(const DrawContext& draw, VirtualPoint& pen, GlyphCode code) {
    const StrokeGlyph& glyph = strokeFont()[code];
    if (glyph.count == 0) return;
    DrawTarget* target = draw.target;
    const bool coloured = draw.colourMode != 0 && target != nullptr;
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
                exact = toDeviceExact(draw, {pen.x + p.x, pen.y + p.y}, s.from) && exact;
                exact = toDeviceExact(draw, {pen.x + q.x, pen.y + q.y}, s.to) && exact;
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
        if (count > 0 && exact && draw.page.scaleTenths > 0 && pen.x >= 0 && pen.y >= 0 &&
            toDeviceExact(draw, pen, origin)) {
            GlyphStrokes whole;
            whole.code = code;
            whole.scaleTenths = draw.page.scaleTenths;
            whole.phaseX = int(std::int64_t{pen.x} * draw.page.scaleTenths % 10);
            whole.phaseY = int(std::int64_t{pen.y} * draw.page.scaleTenths % 10);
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

namespace {

// Hands the text to the target's text layer: baseline 8 units above the pen,
// capitals 11 units high, at percent of the font's size.
void passTextLayer(const DrawContext& draw, int x, int y, std::string_view text, int width, int percent) {
    if (!draw.target || text.find_first_not_of(' ') == std::string_view::npos) return;
    const DevicePoint base = toDevice(draw, {x, y});
    const int k = draw.page.scaleTenths;
    draw.target->textLayer(base.x, base.y + int(std::int64_t{8} * percent * k / 1000),
                           int(std::int64_t{11} * percent * k / 1000), int(std::int64_t{width} * percent * k / 1000),
                           text);
}

}  // namespace

void drawStrokeText(const DrawContext& draw, int x, int y, std::string_view text) {
    VirtualPoint pen{x, y};
    for (char c : text) drawGlyph(draw, pen, static_cast<GlyphCode>(c));
    passTextLayer(draw, x, y, text, pen.x - x, 100);
}

namespace {

// Advance of the degree sign at full size, virtual units.
constexpr int degreeAdvance = 6;

int scaled(int units, int percent, int scaleTenths) { return int(std::int64_t{units} * percent * scaleTenths / 1000); }

}  // namespace

void drawSmallText(const DrawContext& draw, int x, int y, std::string_view text, int percent) {
    DrawTarget* target = draw.target;
    if (!target) return;
    const DevicePoint origin = toDevice(draw, {x, y});
    const int k = draw.page.scaleTenths;
    const bool coloured = draw.colourMode != 0;
    const std::uint32_t saved = target->colour();
    int penUnits = 0;  // virtual units from x at full size
    for (char c : text) {
        const auto code = static_cast<GlyphCode>(c);
        const int px = origin.x + scaled(penUnits, percent, k);
        if (c == degreeSign) {
            if (coloured) target->setColour(textGlyphColour);
            // A ring at the height of a digit's top, drawn as an octagon.
            const int cx = px + scaled(3, percent, k), cy = origin.y + scaled(17, percent, k);
            const int r = std::max(1, scaled(2, percent, k));
            static constexpr int dx[9] = {2, 1, -1, -2, -2, -1, 1, 2, 2}, dy[9] = {1, 2, 2, 1, -1, -2, -2, -1, 1};
            for (int i = 0; i < 8; ++i)
                target->line(cx + dx[i] * r / 2, cy + dy[i] * r / 2, cx + dx[i + 1] * r / 2, cy + dy[i + 1] * r / 2);
            penUnits += degreeAdvance;
            continue;
        }
        const StrokeGlyph& glyph = strokeFont()[code];
        if (glyph.count == 0) continue;
        if (coloured) target->setColour(glyphColour(code));
        int qx = 0, qy = 0;
        for (int i = 0; i < glyph.count; ++i) {
            const int gx = glyph.x(i), gy = glyph.y(i);
            const int fromX = qx, fromY = qy;
            qx = gx >= 128 ? gx - 128 : gx, qy = gy;
            if (gx >= 128)
                target->line(px + scaled(fromX, percent, k), origin.y + scaled(fromY, percent, k),
                             px + scaled(qx, percent, k), origin.y + scaled(qy, percent, k));
        }
        penUnits += glyph.advance;
    }
    if (coloured) target->setColour(saved);
    passTextLayer(draw, x, y, text, penUnits, percent);
}

int smallTextWidth(std::string_view text, int percent) {
    int width = 0;
    for (char c : text) width += c == degreeSign ? degreeAdvance : strokeFont()[static_cast<GlyphCode>(c)].advance;
    return (width * percent + 99) / 100;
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
