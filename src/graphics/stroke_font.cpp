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
    VirtualPoint q{0, 0};
    for (int i = 0; i < glyph.count; ++i) {
        const VirtualPoint p = q;
        const int x = glyph.x(i);
        if (x >= 128) {
            q = {x - 128, glyph.y(i)};
            drawLine(state, {pen.x + p.x, pen.y + p.y}, {pen.x + q.x, pen.y + q.y});
        } else {
            q = {x, glyph.y(i)};
        }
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
