#pragma once
// The program's stroke font: every text of the views and every astrological symbol
// is drawn as line segments on the virtual page. 256 entries by character code:
// 32..125 the ASCII characters (not 96 and 124), 127 the retrograde mark, 128..146
// the point symbols (128 + point index), 147 and 148 Chiron and Lilith, 150..161 the
// signs (150 + sign, 0 = Aries), 165..176 the aspect symbols (165 + aspect row),
// 178..183 the minor aspects. Letters stand on a baseline 8
// units above the pen; capitals and digits reach 19, descenders 1; planet symbols
// span 4..22, signs 6..19, aspects 8..19.
#include <cstdint>
#include <string_view>

#include "aspects/symbols.h"  // GlyphCode and the codes of the symbols
#include "graphics/draw_surface.h"

namespace velmaroon {

// One character. A point whose x is 128 or more draws a line from the previous
// point to (x - 128, y); a smaller x moves there. The first point's previous point
// is (0, 0). Coordinates are virtual units relative to the pen.
struct StrokeGlyph {
    std::uint8_t advance = 0;              // virtual units the pen moves right
    std::uint8_t count = 0;                // number of points; 0: the code has no character
    const std::uint8_t* points = nullptr;  // count pairs (x, y)

    int x(int i) const { return points[2 * i]; }
    int y(int i) const { return points[2 * i + 1]; }
};

class StrokeFont {
public:
    const StrokeGlyph& operator[](GlyphCode code) const { return glyphs_[code]; }
    bool has(GlyphCode code) const { return glyphs_[code].count != 0; }

private:
    friend const StrokeFont& strokeFont();
    StrokeGlyph glyphs_[256];
};

// The font, filled from its fixed table the first time it is asked for (start-up).
// strokeFont()[49] ("1") has advance 7 and 4 points.
const StrokeFont& strokeFont();

// Draws one character with its lower-left pen position at pen (virtual units) and
// moves the pen right by its advance. With colourMode on it is drawn in the colour
// of its code class and the surface's colour is restored. A code without a
// character draws nothing and leaves the pen where it is.
void drawGlyph(const DrawContext& draw, VirtualPoint& pen, GlyphCode code);

// Draws the bytes one character after another from (x, y). Bytes above 127 are
// symbols, not accented letters.
// A String passes its view(); an absent string draws nothing.
void drawStrokeText(const DrawContext& draw, int x, int y, std::string_view text);

// Width of a text in virtual units: the sum of its characters' advances.
int strokeTextWidth(std::string_view text);

// The font has no degree sign; small text (below) draws this byte as a little ring.
inline constexpr char degreeSign = '`';

// The text at percent of the font's size (50: half as high and as wide), for the
// small labels of the wheel and the grids. Its strokes are scaled in device units,
// so the letters stay smooth on any device. The pen starts at (x, y) as with
// drawStrokeText; degreeSign draws a ring of a third of a digit's height.
void drawSmallText(const DrawContext& draw, int x, int y, std::string_view text, int percent);
// Width of small text in virtual units, rounded up.
int smallTextWidth(std::string_view text, int percent);

}  // namespace velmaroon
