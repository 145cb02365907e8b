// The bi-wheel on a recording target at scale 1:1 (device = virtual units).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "base/draw_target.h"
#include "engine/chart_record.h"
#include "graphics/bi_wheel.h"
#include "graphics/draw_surface.h"
#include "graphics/stroke_font.h"
#include "graphics/wheel.h"
#include "support/recording_target.h"

namespace velmaroon {
namespace {

// A chart with the Ascendant at asc, equal houses, and its points at the given
// longitudes from Sun on (the others at 0°).
ChartRecord chartWith(std::int32_t asc, std::initializer_list<std::int32_t> points) {
    ChartRecord chart;
    chart.day = 5, chart.month = 5, chart.year = 1950, chart.localTime = 870;
    for (int h = 1; h <= 12; ++h) chart.cusps[h] = (asc + 3000 * (h - 1)) % 36000;
    int j = 0;
    for (std::int32_t p : points) chart.points[j++] = p;
    chart.points[Ascendant] = asc;
    chart.points[Midheaven] = (asc + 27000) % 36000;
    chart.status = validStatus;
    return chart;
}

DrawContext oneToOne(RecordingTarget& target) {
    DrawContext draw;
    draw.target = &target;
    draw.page.scaleTenths = 10;
    draw.page.toolbarWidth = 0;
    draw.colourMode = 1;
    return draw;
}

BiWheelOptions options() {
    BiWheelOptions o;
    for (int k = 0; k < aspectKindCount; ++k) o.aspectLineTypes[k] = defaultAspectLineTypes[k];
    return o;
}

const ChartRecord natal = chartWith(
    1000, {2000, 6500, 11000, 15500, 20000, 24500, 29000, 33500, 4300, 8800, 0, 0, 0, 13300, 0, 0, 0, 17800, 22300});

// The outer ring places each point of the second chart at its own longitude,
// counted from the natal Ascendant, and draws its symbol there with a pointer
// from the zodiac ring at its true place.
TEST(BiWheel, TheOuterRingShowsTheSecondChartsPointsWhereTheyStand) {
    const ChartRecord outer =
        chartWith(5000, {3000, 9000, 15000, 21000, 27000, 33000, 6000, 12000, 18000, 24000, 0, 0, 0, 30000});
    const BiWheelPlacement placement = placeBiWheel(natal, outer, false);
    ASSERT_EQ(placement.outer.count, 13);  // Sun..Pluto, Node, Ascendant, MC
    RecordingTarget target;
    drawBiWheel(oneToOne(target), natal, outer, options());
    const auto lines = target.all(DrawOp::Line);
    for (int i = 0; i < placement.outer.count; ++i) {
        const WheelEntry& e = placement.outer.entries[i];
        const std::int32_t want = ((outer.points[e.point] - natal.cusps[1]) % 36000 + 36000) % 36000;
        EXPECT_EQ(e.trueAngle, want) << e.point;
        // Far apart: the symbol stands at its true place.
        EXPECT_LE(std::abs(e.displayAngle - e.trueAngle), 100) << e.point;
        // The pointer from the outer edge of the zodiac ring.
        const VirtualPoint from = biWheelPoint(e.trueAngle, biZodiacOuterRadius);
        const bool pointer = std::any_of(lines.begin(), lines.end(), [&](const DrawOp& op) {
            return op.x1 == from.x && op.y1 == from.y &&
                   std::hypot(op.x2 - biWheelCentre.x, op.y2 - biWheelCentre.y) > biZodiacOuterRadius;
        });
        EXPECT_TRUE(pointer) << e.point;
        // The symbol's box lies on the ring of the outer chart, outside the zodiac.
        const VirtualBox b = biSymbolBox(e, false);
        const double r =
            std::hypot((b.left + b.right) / 2.0 - biWheelCentre.x, (b.bottom + b.top) / 2.0 - biWheelCentre.y);
        EXPECT_NEAR(r, biOuterSymbolRadius, 3) << e.point;
    }
}

// An aspect between the two charts is found in the second chart's point against
// the natal one, and drawn as a line between their places on the inner circle in
// the colour of its line type.
TEST(BiWheel, AspectsBetweenTheChartsAreFoundAndDrawnAcrossTheInnerCircle) {
    // The outer Sun 90° ahead of the natal Sun: an outgoing square; Mars 120° behind
    // the natal Moon: an incoming trine.
    ChartRecord outer = chartWith(0, {2000 + 9000, 100, 100, 100, 6500 + 24000, 100, 100, 100, 100, 100});
    outer.points[Node] = outer.points[Ascendant] = outer.points[Midheaven] = 100;
    BiWheelAspect found[256];
    const int n = biWheelAspects(natal, outer, false, initialAspectTable, found);
    const auto has = [&](int o, int p, int kind) {
        for (int i = 0; i < n; ++i)
            if (found[i].outerPoint == o && found[i].natalPoint == p && found[i].match.kind == kind) return true;
        return false;
    };
    EXPECT_TRUE(has(Sun, Sun, OutgoingSquare));
    EXPECT_TRUE(has(Mars, Moon, IncomingTrine));
    EXPECT_FALSE(has(Sun, Moon, OutgoingSquare));

    RecordingTarget target;
    drawBiWheel(oneToOne(target), natal, outer, options());
    const auto lineBetween = [&](std::int32_t a, std::int32_t b, std::uint32_t colour) {
        const VirtualPoint p = biWheelPoint(a - natal.cusps[1], biAspectRadius);
        const VirtualPoint q = biWheelPoint(b - natal.cusps[1], biAspectRadius);
        for (const DrawOp& op : target.all(DrawOp::Line))
            if (op.x1 == p.x && op.y1 == p.y && op.x2 == q.x && op.y2 == q.y && op.colour == colour) return true;
        return false;
    };
    EXPECT_TRUE(
        lineBetween(outer.points[Sun], natal.points[Sun], aspectLineColour(defaultAspectLineTypes[OutgoingSquare])));
    EXPECT_TRUE(
        lineBetween(outer.points[Mars], natal.points[Moon], aspectLineColour(defaultAspectLineTypes[IncomingTrine])));
    EXPECT_FALSE(
        lineBetween(outer.points[Sun], natal.points[Moon], aspectLineColour(defaultAspectLineTypes[OutgoingSquare])));
}

// Both charts crowded into a few degrees (and the hypothetical points shown):
// every symbol and degree label still has a place of its own, in both rings, at
// several Ascendants (the rings turn the labels sideways).
TEST(BiWheel, ACrowdedChartHasNoSymbolOrLabelOverAnother) {
    for (std::int32_t asc : {0, 4500, 9000, 13500, 27000}) {
        ChartRecord crowded = chartWith(asc, {});
        ChartRecord outer = chartWith(asc, {});
        for (int j = 0; j < pointCount; ++j) {
            crowded.points[j] = (12000 + 150 * j) % 36000;
            outer.points[j] = (12500 + 120 * j) % 36000;
        }
        crowded.retrogradeMask = outer.retrogradeMask = 0x3FC;  // wider labels
        const BiWheelPlacement placement = placeBiWheel(crowded, outer, true);
        EXPECT_EQ(placement.natal.count, 16);
        EXPECT_FALSE(anyBiWheelBoxesTouch(placement, crowded, outer)) << asc;
    }
}

}  // namespace
}  // namespace velmaroon
