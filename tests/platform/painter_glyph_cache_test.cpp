// The painter target's cache of pre-rendered characters and lines: pictures drawn
// through it must look like the same strokes drawn one by one. Each case draws the
// same text, symbols and lines twice, once with the cache and once stroke by stroke,
// and compares the two images pixel by pixel.
//
// The shapes cover the same pixels with the same coverage: both ways rasterise the
// same lines, one unit wide, at the same sub-pixel places, and such lines come out
// the same at every whole-pixel position (thick lines do not; the cache leaves them
// alone). What may differ is the rounding of the colour where a pixel is blended:
// the strokes are blended one after another into the page, the cached image blends
// them first into a transparent image and is then blended once into the page. That
// is the same sum rounded to 8 bits at other steps, a level at most each time a
// character is laid over a pixel; these pages lay up to four over one another. The
// comparison allows maxLevelDifference levels in any channel (the golden pictures
// allow 48) and requires the same pixels to be touched at all. A shape from a wrong
// key differs by far more.
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <string>

#include "graphics/stroke_font.h"
#include "view_inputs/view_inputs.h"
#include "fixture.h"
#include "platform/painter_target.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

constexpr int maxLevelDifference = 4;

// The one application of the test program (painting needs it for fonts and printers).
void application() { testing::testPlatform(); }

struct Difference {
    int maxLevel = 0;       // largest difference of a channel
    long differing = 0;     // pixels that differ at all
    long touchedApart = 0;  // pixels background in one picture and not in the other
    std::string firstAt;    // where the largest difference is
};

Difference compare(const QImage& a, const QImage& b, QRgb background) {
    Difference d;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(x.size(), y.size());
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (p == q) continue;
            ++d.differing;
            if ((p == background) != (q == background)) ++d.touchedApart;
            const int level =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (level > d.maxLevel) {
                d.maxLevel = level;
                d.firstAt = std::to_string(col) + "," + std::to_string(row);
            }
        }
    return d;
}

void expectAlike(const QImage& cached, const QImage& stroked, QRgb background, const std::string& what) {
    const Difference d = compare(cached, stroked, background);
    EXPECT_LE(d.maxLevel, maxLevelDifference) << what << ": " << d.differing << " pixels differ, most at " << d.firstAt;
    EXPECT_EQ(d.touchedApart, 0) << what;
}

// Draws with draw on a fresh page both ways and compares. The cache is emptied
// only when a test begins, so that the cases of a test meet the shapes the cases
// before them left in it and a key that misses a property shows.
void drawBothWays(int width, int height, qreal ratio, std::uint32_t background,
                  const std::function<void(PainterTarget&)>& draw, const std::string& what) {
    PainterImageTarget cached(width, height, ratio), stroked(width, height, ratio);
    stroked.setGlyphCacheEnabled(false);
    for (PainterImageTarget* target : {&cached, &stroked}) {
        target->clear(background);
        draw(*target);
    }
    EXPECT_GT(painterGlyphCacheBytes(), 0u) << what << ": the cache was not used";
    // Once more over the first picture: now every shape comes from the cache.
    draw(cached);
    draw(stroked);
    expectAlike(cached.image(), stroked.image(), qRgb(background >> 16, (background >> 8) & 0xFF, background & 0xFF),
                what);
}

AppState pageState(DrawTarget& target, int scaleTenths, int originX, int originY) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = scaleTenths;
    state.page.toolbarWidth = 0;
    state.page.originX = originX;
    state.page.originY = originY;
    return state;
}

// Every character of the font and some text, the pen stepping through all ten
// sub-unit phases in x and y.
void drawFontSweep(PainterTarget& target, int scaleTenths, int originX, int originY, int colourMode) {
    AppState state = pageState(target, scaleTenths, originX, originY);
    state.settings.colourMode = colourMode;
    int slot = 0;
    for (int code = 0; code < 256; ++code) {
        if (!strokeFont().has(GlyphCode(code))) continue;
        VirtualPoint pen{3 + (slot % 12) * 25 + slot % 10, 2 + (slot / 12) * 25 + (slot / 3) % 10};
        drawGlyph(drawContextOf(state), pen, GlyphCode(code));
        ++slot;
    }
    drawStrokeText(drawContextOf(state), 7, 301, "Velmaroon 12 Mei 1950, 02:30 -5'07\"N");
    drawStrokeText(drawContextOf(state), 9, 318, "\x80\x81\x82\x96\x97\xA5\xA6\x7F Zon ~ Maan");
}

struct ScaleCase {
    int scaleTenths;
    int originX, originY;
};

class GlyphCacheScales : public ::testing::TestWithParam<ScaleCase> {
protected:
    void SetUp() override {
        application();
        clearPainterGlyphCache();
    }
};

TEST_P(GlyphCacheScales, CharactersLookLikeTheirStrokes) {
    // The scale and the scale one unit larger give the pen the same phases.
    const ScaleCase c = GetParam();
    const int size = 340 * (c.scaleTenths + 10) / 10 + 40;
    for (int colourMode : {0, 1})
        drawBothWays(
            size, size, 1.0, 0xEEEEEE,
            [&](PainterTarget& t) {
                t.setColour(0x202020);
                drawFontSweep(t, c.scaleTenths, c.originX, c.originY, colourMode);
                drawFontSweep(t, c.scaleTenths + 10, c.originX, c.originY, colourMode);
            },
            "scale " + std::to_string(c.scaleTenths) + " colour mode " + std::to_string(colourMode));
}

INSTANTIATE_TEST_SUITE_P(Scales, GlyphCacheScales,
                         ::testing::Values(ScaleCase{10, 0, 0}, ScaleCase{13, 3, 1}, ScaleCase{15, 0, 7},
                                           ScaleCase{17, 11, 0}, ScaleCase{20, 0, 0}, ScaleCase{23, 5, 5},
                                           ScaleCase{29, 1, 2}, ScaleCase{36, 0, 0}),
                         [](const auto& test) { return "scale" + std::to_string(test.param.scaleTenths); });

struct GlyphCacheFixture : ::testing::Test {
    void SetUp() override {
        application();
        clearPainterGlyphCache();
    }
};

TEST_F(GlyphCacheFixture, EveryLineType) {
    for (int type = 0; type < lineTypeCount; ++type)
        drawBothWays(
            560, 600, 1.0, 0xFFFFFF,
            [&](PainterTarget& t) {
                t.setLineType(type);
                drawFontSweep(t, 17, 0, 0, 1);
            },
            "line type " + std::to_string(type));
}

TEST_F(GlyphCacheFixture, CharactersAcrossTheEdgesOfThePage) {
    // The page shifted so that characters stick out on every side of the image.
    drawBothWays(
        300, 280, 1.0, 0xEEEEEE, [](PainterTarget& t) { drawFontSweep(t, 10, -20, -15, 1); }, "left and bottom");
    drawBothWays(
        300, 280, 1.0, 0xEEEEEE, [](PainterTarget& t) { drawFontSweep(t, 10, 5, 2, 0); }, "right and top");
    // Pens left of and below the page's origin, where the mapping truncates toward zero.
    drawBothWays(
        300, 200, 1.0, 0xEEEEEE,
        [](PainterTarget& t) {
            AppState state = pageState(t, 17, 120, 100);
            for (int x = -9; x <= 0; ++x) drawStrokeText(drawContextOf(state), x * 7, -x * 3 - 30, "A4\x84\x97");
            for (int x = 0; x <= 9; ++x) drawStrokeText(drawContextOf(state), x * 7, x * 3, "A4\x84\x97");
        },
        "pens below zero");
}

TEST_F(GlyphCacheFixture, CharactersAcrossAClip) {
    for (qreal ratio : {1.0, 2.0})
        drawBothWays(
            360, 360, ratio, 0xEEEEEE,
            [](PainterTarget& t) {
                t.painter().setClipRect(QRectF(31.5, 40, 200, 173.25));
                drawFontSweep(t, 10, 0, 0, 1);
                t.line(0, 200, 359, 200);
                t.painter().setClipping(false);
            },
            "clip at ratio " + std::to_string(int(ratio)));
}

TEST_F(GlyphCacheFixture, HighDensityImage) {
    drawBothWays(
        700, 700, 2.0, 0xEEEEEE, [](PainterTarget& t) { drawFontSweep(t, 20, 0, 0, 1); }, "ratio 2");
}

TEST_F(GlyphCacheFixture, LongHorizontalLinesOverOtherInk) {
    for (qreal ratio : {1.0, 2.0})
        for (int type : {0, 1, 3, 5})
            drawBothWays(
                800, 120, ratio, 0xFFFFFF,
                [&](PainterTarget& t) {
                    t.setLineType(type);
                    t.setColour(0x808000);
                    t.line(30, 20, 30, 100);  // crossed by the lines below
                    int y = 4;
                    for (int length : {31, 32, 33, 57, 200, 370, 600}) {
                        t.line(10, y, 10 + length, y);
                        t.line(390, y + 3, 390 - length, y + 3);  // right to left; 600 leaves the page
                        y += 8;
                    }
                    t.line(-50, 115, 450, 115);  // from outside the page
                    t.line(5, 119, 395, 119);    // on the top row
                    t.line(0, 0, 500, 0);        // along the bottom from the left edge
                    t.line(799, 61, 400, 61);    // from the right edge
                    t.line(0, 62, 799, 62);      // from edge to edge
                },
                "ratio " + std::to_string(int(ratio)) + " type " + std::to_string(type));
}

// Grid lines run from the left edge of the page to its right edge, one unit past
// the last pixel; Qt cuts such lines at the device before stroking them. The cache
// serves a solid line wherever it lies and a dashed one that begins on the device;
// a dashed line that begins off it has its pattern begun where Qt's cut begins, so
// it is stroked. Each line is drawn alone on an 800 x 120 page.
TEST_F(GlyphCacheFixture, LongHorizontalLinesPastTheEdges) {
    struct Case {
        int x1, y1, x2;
        bool servedDashed;  // solid lines are served whenever some of the line is on the page
        bool onPage;
    };
    const Case cases[] = {
        {0, 64, 800, true, true},                                   // one unit past the right edge: the grid lines
        {800, 64, 0, false, true},                                  // the same from right to left
        {-1, 66, 799, false, true},                                 // one unit past the left edge
        {-1, 68, 800, false, true},                                 // past both
        {-300, 70, 1200, false, true},                              // far past both
        {-8000, 34, 8000, false, true},                             // very far, still small enough to keep
        {700, 72, 1300, true, true},                                // from the page to far right
        {100, 74, -700, true, true},                                // from the page to far left
        {799, 30, -1, true, true},      {0, 119, 800, true, true},  // on the top row
        {0, 0, 800, true, true},                                    // on the bottom row
        {801, 76, 2000, false, false},                              // wholly right of the page
        {0, 120, 800, false, false},                                // just above the top row
        {0, -1, 800, false, false},                                 // just below the bottom row
    };
    for (qreal ratio : {1.0, 2.0})
        for (int type = 0; type < lineTypeCount; ++type)
            for (const Case& c : cases) {
                const std::string what = "ratio " + std::to_string(int(ratio)) + " type " + std::to_string(type) +
                                         " line " + std::to_string(c.x1) + " to " + std::to_string(c.x2) + " at " +
                                         std::to_string(c.y1);
                clearPainterGlyphCache();
                PainterImageTarget cached(800, 120, ratio), stroked(800, 120, ratio);
                stroked.setGlyphCacheEnabled(false);
                for (PainterImageTarget* t : {&cached, &stroked}) {
                    t->setLineType(type);
                    t->setColour(0x808000);
                    t->line(30, 20, 30, 100);  // crossed by the line
                    t->line(c.x1, c.y1, c.x2, c.y1);
                }
                const bool solid = painterDashPattern(type).isEmpty();
                EXPECT_EQ(painterGlyphCacheBytes() > 0, c.onPage && (solid || c.servedDashed)) << what;
                cached.line(c.x1, c.y1, c.x2, c.y1);  // now from the cache, over itself
                stroked.line(c.x1, c.y1, c.x2, c.y1);
                expectAlike(cached.image(), stroked.image(), qRgb(255, 255, 255), what);
            }
    // A clip rectangle, unlike the edge of the device, leaves the dash pattern where
    // it was: lines that begin outside the clip come from the cache as well.
    for (qreal ratio : {1.0, 2.0})
        for (int type = 0; type < lineTypeCount; ++type)
            drawBothWays(
                800, 120, ratio, 0xFFFFFF,
                [&](PainterTarget& t) {
                    t.painter().setClipRect(QRectF(100, 10, 500, 100));
                    t.setLineType(type);
                    t.line(10, 50, 700, 50);
                    t.line(0, 60, 800, 60);
                    t.line(650, 80, 120, 80);
                    t.painter().setClipping(false);
                },
                "clip at ratio " + std::to_string(int(ratio)) + " type " + std::to_string(type));
}

TEST_F(GlyphCacheFixture, PositionAfterACachedCharacterIsTheEndOfItsLastStroke) {
    PainterImageTarget target(200, 100);
    AppState state = pageState(target, 20, 0, 0);
    VirtualPoint pen{10, 10};
    drawGlyph(drawContextOf(state), pen, GlyphCode('1'));  // last stroke from (5, 19) to (5, 8)
    ASSERT_GT(painterGlyphCacheBytes(), 0u);
    EXPECT_EQ(target.position(), (DevicePoint{30, 36}));
    EXPECT_EQ(pen, (VirtualPoint{17, 10}));
    target.line(0, 0, 100, 0);
    EXPECT_EQ(target.position(), (DevicePoint{100, 0}));
}

// Where a cached image would not look like the strokes, the target declines and the
// strokes are drawn one by one.
TEST_F(GlyphCacheFixture, DeclinedWhereTheDeviceIsNotAPlainPixelGrid) {
    const DeviceSegment strokes[] = {{{10, 10}, {20, 30}}, {{20, 30}, {30, 10}}};
    GlyphStrokes glyph;
    glyph.code = 'A';
    glyph.scaleTenths = 10;
    glyph.pen = {10, 10};
    glyph.segments = strokes;

    struct Case {
        const char* what;
        bool served;
        std::function<void(QPainter&, PainterTarget&)> setUp;
    };
    const Case cases[] = {
        {"a plain image", true, [](QPainter&, PainterTarget&) {}},
        {"the cache turned off", false, [](QPainter&, PainterTarget& t) { t.setGlyphCacheEnabled(false); }},
        {"half opacity", false, [](QPainter& p, PainterTarget&) { p.setOpacity(0.5); }},
        {"another composition", false,
         [](QPainter& p, PainterTarget&) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"a thick pen", false, [](QPainter&, PainterTarget& t) { t.setLineWidth(LineWidth::Thick); }},
        {"no antialiasing", false, [](QPainter& p, PainterTarget&) { p.setRenderHint(QPainter::Antialiasing, false); }},
        {"rotated", false, [](QPainter& p, PainterTarget&) { p.rotate(10); }},
        {"half-pixel shift", false, [](QPainter& p, PainterTarget&) { p.translate(0.5, 0); }},
        {"whole-pixel shift", true, [](QPainter& p, PainterTarget&) { p.translate(3, 2); }},
        {"partly off the device", false, [](QPainter& p, PainterTarget&) { p.translate(-15, 0); }},
        {"scaled by 1.5", false, [](QPainter& p, PainterTarget&) { p.scale(1.5, 1.5); }},
    };
    for (const Case& c : cases) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PainterTarget target(painter, 100);
        c.setUp(painter, target);
        EXPECT_EQ(target.glyph(glyph), c.served) << c.what;
        if (c.served) {
            EXPECT_EQ(target.position(), (DevicePoint{30, 10})) << c.what;
        }
    }

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    QPainter painter(&pdf);
    PainterTarget target(painter, 1000);
    EXPECT_FALSE(target.glyph(glyph)) << "a PDF page keeps its strokes";
}

// Every character at scale 4.3 with the pen in x phases 0..9 (x * 43 mod 10 steps
// through them all) and the y phases of rows, drawn over one another.
void drawPhaseSweep(PainterTarget& target, int rows) {
    AppState state = pageState(target, 43, 0, 0);
    state.settings.colourMode = 1;
    for (int code = 0; code < 256; ++code) {
        if (!strokeFont().has(GlyphCode(code))) continue;
        for (int row = 0; row < rows; ++row)
            for (int i = 0; i < 10; ++i) {
                VirtualPoint pen{10 + (code % 16) * 25 + i, 10 + (code / 16) * 12 + row};
                drawGlyph(drawContextOf(state), pen, GlyphCode(code));
            }
    }
}

TEST_F(GlyphCacheFixture, TheCacheStaysWithinItsBudget) {
    clearPainterGlyphCache();
    PainterImageTarget target(1800, 1600);
    drawPhaseSweep(target, 3);
    EXPECT_LE(painterGlyphCacheBytes(), painterGlyphCacheBudget);
    EXPECT_GT(painterGlyphCacheBytes(), painterGlyphCacheBudget * 3 / 4) << "the sweep should have filled it";
    // Drawing while characters are being dropped: still alike.
    PainterImageTarget cached(1800, 1600), stroked(1800, 1600);
    stroked.setGlyphCacheEnabled(false);
    for (PainterImageTarget* t : {&cached, &stroked}) drawPhaseSweep(*t, 2);
    EXPECT_LE(painterGlyphCacheBytes(), painterGlyphCacheBudget);
    expectAlike(cached.image(), stroked.image(), qRgb(255, 255, 255), "while dropping");
    clearPainterGlyphCache();
    EXPECT_EQ(painterGlyphCacheBytes(), 0u);
}

}  // namespace
}  // namespace velmaroon
