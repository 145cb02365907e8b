// The whole stroke font drawn through a painter target: a sheet to look at (written
// as stroke_font_sheet.png next to the test program), and checks that every
// character leaves ink inside its cell and that the sheet matches the committed one.
#include <gtest/gtest.h>

#include <QImage>

#include "graphics/stroke_font.h"
#include "view_inputs/view_inputs.h"
#include "painter_golden.h"
#include "platform/painter_target.h"
#include "aspects/symbols.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

constexpr int cellWidth = 22, cellHeight = 30, perRow = 16, scale = 3;

VirtualPoint cellOrigin(int slot) { return {4 + (slot % perRow) * cellWidth, 310 - (slot / perRow) * cellHeight}; }

// Every character at scale 3, 16 to a row, with grey guides at the baseline (8)
// and the capital height (19), and two lines of sample text below.
QImage renderFontSheet() {
    PainterImageTarget target(1100, 1020);
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 10 * scale;
    state.page.toolbarWidth = 0;
    int slot = 0;
    for (int code = 0; code < 256; ++code) {
        if (!strokeFont().has(GlyphCode(code))) continue;
        VirtualPoint pen = cellOrigin(slot++);
        const int advance = strokeFont()[GlyphCode(code)].advance;
        state.settings.colourMode = 0;
        target.setColour(0xC0C0C0);
        drawLine(drawContextOf(state), {pen.x, pen.y + 8}, {pen.x + advance, pen.y + 8});
        drawLine(drawContextOf(state), {pen.x, pen.y + 19}, {pen.x + advance, pen.y + 19});
        target.setColour(0x000000);
        state.settings.colourMode = 1;
        drawGlyph(drawContextOf(state), pen, GlyphCode(code));
    }
    state.settings.colourMode = 0;
    drawStrokeText(drawContextOf(state), 4, 40, "Velmaroon van Jan de Vries, 12 Mei 1950");
    drawStrokeText(drawContextOf(state), 4, 12, "The quick brown fox? 02:30 Pm  52'05N");
    return target.image().copy();
}

TEST(PainterFontSheet, EveryCharacterLeavesInkInItsCell) {
    const QImage sheet = renderFontSheet();
    sheet.save("stroke_font_sheet.png");
    int slot = 0;
    for (int code = 0; code < 256; ++code) {
        if (!strokeFont().has(GlyphCode(code))) continue;
        const VirtualPoint o = cellOrigin(slot++);
        if (code == ' ') continue;
        int ink = 0;
        for (int y = o.y * scale; y < (o.y + cellHeight) * scale; ++y)
            for (int x = o.x * scale; x < (o.x + cellWidth) * scale; ++x) {
                const QRgb p = sheet.pixel(x, sheet.height() - 1 - y);
                const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) >= 150;  // white or a guide
                if (!grey) ++ink;
            }
        EXPECT_GT(ink, 10) << "code " << code;
    }
}

TEST(PainterFontSheet, MatchesTheCommittedSheet) { expectMatchesGolden(renderFontSheet(), "stroke_font_sheet.png"); }

}  // namespace
}  // namespace velmaroon
