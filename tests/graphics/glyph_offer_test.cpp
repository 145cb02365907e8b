// drawGlyph offers each character whole to the target before stroking it. A target
// that caches character images relies on the offer's key: the same code, scale and
// pen phases must always mean the same shape relative to the pen.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "graphics/stroke_font.h"
#include "view_inputs/view_inputs.h"
#include "support/recording_target.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "graphics/draw_surface.h"
#include "state/app_state.h"

namespace velmaroon {
namespace {

struct Offer {
    GlyphStrokes strokes;
    std::vector<DeviceSegment> segments;
    std::uint32_t colour;
};

// Keeps every offer; takes them or leaves them to be stroked.
class OfferTarget : public RecordingTarget {
public:
    bool accept = false;
    std::vector<Offer> offers;
    bool glyph(const GlyphStrokes& strokes) override {
        offers.push_back({strokes, {strokes.segments.begin(), strokes.segments.end()}, colour()});
        return accept;
    }
};

AppState stateOn(DrawTarget& target, int scaleTenths, int originX = 0, int originY = 0) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = scaleTenths;
    state.page.toolbarWidth = 0;
    state.page.originX = originX;
    state.page.originY = originY;
    state.settings.colourMode = 1;
    return state;
}

bool sameSegment(const DeviceSegment& s, const DrawOp& op) {
    return s.from.x == op.x1 && s.from.y == op.y1 && s.to.x == op.x2 && s.to.y == op.y2;
}

TEST(GlyphOffer, DeclinedTheStrokesFollowAsOffered) {
    OfferTarget target;
    AppState state = stateOn(target, 17, 3, 5);
    int offered = 0;
    for (int code = 0; code < 256; ++code) {
        if (!strokeFont().has(GlyphCode(code))) continue;
        target.ops.clear();
        target.offers.clear();
        VirtualPoint pen{37, 53};
        drawGlyph(drawContextOf(state), pen, GlyphCode(code));
        const auto lines = target.all(DrawOp::Line);
        if (lines.empty()) {  // a move only, as the blank
            EXPECT_TRUE(target.offers.empty()) << code;
            continue;
        }
        ++offered;
        ASSERT_EQ(target.offers.size(), 1u) << code;
        const Offer& offer = target.offers[0];
        EXPECT_EQ(offer.strokes.code, code);
        EXPECT_EQ(offer.strokes.scaleTenths, 17);
        EXPECT_EQ(offer.strokes.phaseX, 37 * 17 % 10);
        EXPECT_EQ(offer.strokes.phaseY, 53 * 17 % 10);
        EXPECT_EQ(offer.strokes.pen, toDevice(drawContextOf(state), {37, 53}));
        EXPECT_EQ(offer.colour, glyphColour(code)) << "offered in the class colour";
        ASSERT_EQ(offer.segments.size(), lines.size()) << code;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(sameSegment(offer.segments[i], lines[i])) << code;
    }
    EXPECT_GE(offered, 130);
}

TEST(GlyphOffer, TakenNoStrokeIsDrawnAndThePenAndColourAreAsEver) {
    OfferTarget target;
    target.accept = true;
    AppState state = stateOn(target, 20);
    target.setColour(0x123456);
    VirtualPoint pen{10, 10};
    drawGlyph(drawContextOf(state), pen, GlyphCode('A'));
    drawGlyph(drawContextOf(state), pen, GlyphCode(150));
    EXPECT_EQ(target.offers.size(), 2u);
    EXPECT_TRUE(target.all(DrawOp::Line).empty());
    EXPECT_EQ(pen, (VirtualPoint{10 + 13 + 14, 10}));
    EXPECT_EQ(target.colour(), 0x123456u);
}

// Over many scales, page offsets and pens: the offers that share a key have the same
// segments relative to the pen.
TEST(GlyphOffer, OneKeyOneShape) {
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, std::vector<DeviceSegment>> shapes;
    long compared = 0;
    for (int scale : {1, 3, 7, 10, 13, 15, 17, 20, 23, 27, 33, 47, 64})
        for (int origin : {0, 7, -40}) {
            OfferTarget target;
            AppState state = stateOn(target, scale, origin, -origin / 2);
            for (int code : {65, 103, 37, 55, 127, 128, 139, 150, 157, 165, 172})  // A g % 7 and symbols
                for (int x = 0; x < 20; ++x)
                    for (int y = 0; y < 20; y += 3) {
                        target.offers.clear();
                        VirtualPoint pen{x * 11, y * 7};
                        drawGlyph(drawContextOf(state), pen, GlyphCode(code));
                        ASSERT_EQ(target.offers.size(), 1u);
                        const Offer& o = target.offers[0];
                        std::vector<DeviceSegment> relative;
                        for (const DeviceSegment& s : o.segments)
                            relative.push_back({{s.from.x - o.strokes.pen.x, s.from.y - o.strokes.pen.y},
                                                {s.to.x - o.strokes.pen.x, s.to.y - o.strokes.pen.y}});
                        const Key key{code, scale, o.strokes.phaseX, o.strokes.phaseY};
                        const auto [it, fresh] = shapes.emplace(key, relative);
                        if (fresh) continue;
                        ++compared;
                        ASSERT_EQ(it->second.size(), relative.size());
                        for (std::size_t i = 0; i < relative.size(); ++i) {
                            EXPECT_EQ(it->second[i].from, relative[i].from) << code << " scale " << scale;
                            EXPECT_EQ(it->second[i].to, relative[i].to) << code << " scale " << scale;
                        }
                    }
        }
    EXPECT_GT(compared, 10000);
}

// Where the mapping does not shift a shape whole, the character is only stroked.
TEST(GlyphOffer, NotOfferedWhereTheMappingBendsTheShape) {
    struct Case {
        const char* what;
        int scaleTenths, originX, originY;
        VirtualPoint pen;
    };
    const Case cases[] = {
        {"pen left of the page origin (truncation toward zero)", 17, 100, 100, {-3, 10}},
        {"pen below the page origin", 17, 100, 100, {10, -1}},
        {"a character across the 16-bit edge", 10, 32760, 0, {0, 0}},
        {"no scale", 0, 0, 0, {10, 10}},
        {"a negative scale", -10, 500, 500, {10, 10}},
    };
    for (const Case& c : cases) {
        OfferTarget target;
        target.accept = true;
        AppState state = stateOn(target, c.scaleTenths, c.originX, c.originY);
        VirtualPoint pen = c.pen;
        drawGlyph(drawContextOf(state), pen, GlyphCode('A'));
        EXPECT_TRUE(target.offers.empty()) << c.what;
        EXPECT_FALSE(target.all(DrawOp::Line).empty()) << c.what;
    }
}

}  // namespace
}  // namespace velmaroon
