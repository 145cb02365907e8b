#pragma once
// Relationship charts of two persons (partnerChart1 and partnerChart2): the grid of
// every aspect between a point of person 1 and a point of person 2 with its
// "Interne Communicatie Index"; the composite chart, whose points and cusps are the
// midpoints of the two charts; and the relationship chart, a real chart cast for
// the mean moment and the mean place of the two births. Both charts are written
// into a target chart (workChart) and name the two persons in the window title.
#include <cstdint>

#include "analysis/point_options.h"
#include "graphics/draw_surface.h"
#include "graphics/wheel.h"
#include "base/strings.h"
#include "engine/chart_record.h"
#include "aspects/aspects.h"

namespace velmaroon {

// The points of the grid, the same for rows and columns: Sun to Pluto, Node,
// Ascendant, MC, East point, Vertex, Pars (16); with showHypotheticals Sun to MC,
// Vertex and Pars (18, the East point left out).
// The grid adds the extra points both charts hold when the options show them.
struct RelationshipPoints {
    int point[18 + extraPointCount];
    int count;
};
RelationshipPoints relationshipPoints(bool showHypotheticals);

// The heading of the grid: the title "Aspecten van <name 1> en <name 2>" and the
// sides the two persons run along, "Rijen (links): <name 1>    Kolommen (onder):
// <name 2>"; accented letters of the names as their base letters.
ChartHeading relationshipGridHeading(const ChartRecord& person1, const ChartRecord& person2);

// Draws the aspect grid and the index of the two persons on draw.target
// (nothing without a surface), under relationshipGridHeading: person 1's points
// head the rows at the left, person 2's the columns along the bottom. The grid
// reaches from y = 473 down to 130 and x = 590 (16 points), or to 90 and 720 (18
// points); 19 or 20 points with the extra points take rows of 18 and columns of
// 33 and reach to 106 or 88. Where the options show the extra points and a chart
// lacks Chiron, chironMissingText stands under the legend of the cells. The index under it sums, over every cell of the grid (the diagonal
// included) that holds an aspect, the row's orb minus the absolute deviation, and
// shows the sum in whole degrees (rounded): an exact conjunction adds its whole
// orb, 7.50° with the initial orbs, a deviation of 2.50° in a row of 7.50° adds 5°.
void drawRelationshipAspects(const DrawContext& draw, const ChartRecord& person1, const ChartRecord& person2,
                             const PointOptions& options);

// The window titles: "Velmaroon van " + name 1 + " composiet " + name 2 and
// "Velmaroon van " + name 1 + " relatie " + name 2.
String compositeTitle(const ChartRecord& person1, const ChartRecord& person2);
String relationshipTitle(const ChartRecord& person1, const ChartRecord& person2);

// Fills target with the composite chart (the caller names the window with
// compositeTitle). The target
// takes person 1's houseSystem word; when person 2's differs, person 2 takes it
// too and is computed again, so that both use one house system and zodiac. Points
// 0..18 and cusps 1..12 become the midpoints on the shorter arc (350° and 10°
// give 0°, 100° and 300° give 20°, 100° and 280° give 190°); the birth data become
// unset (day -1, place "", time, coordinates and zone 30000), so no birth data are
// shown. A point is marked retrograde only when it is retrograde in both charts:
// the composite point moves at the mean of the two speeds, which is certainly
// backwards only then. The extra points (Chiron, Lilith) are the midpoints of
// those both charts hold, the others not known. In whole-sign houses the cusps are
// the signs from the composite Ascendant's. Name, status and the other fields of
// target stay as they were.
void computeComposite(const ChartRecord& person1, ChartRecord& person2, ChartRecord& target);

// Fills target's birth data with the mean moment and the mean place of the two
// births and computes it (status is left as it was): the mean of the two
// julianCenturies as the Greenwich moment, rounded to the minute; the mean zone
// offset and the mean latitude and longitude, each rounded toward zero; the house
// system houseSystem (the option); place "~". The caller names the window with
// relationshipTitle.
// Births at 23:00 and 03:00 Greenwich time on consecutive days with zone offsets
// of -60 give 02:00 local time on the second day.
void computeRelationshipChart(const ChartRecord& person1, const ChartRecord& person2, std::int32_t houseSystem,
                              ChartRecord& target);

}  // namespace velmaroon
