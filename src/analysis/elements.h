#pragma once
// The element and aspect view of a chart: a table that sorts the planets by
// element (fire, earth, air, water) and mode ("Voornaam", "Vast", "Veranderlijk"),
// a staircase with every aspect between the points and its distance from
// exactness, and the "Interne Communicatie Index": how far, summed over all
// aspects found, each lies inside its orb.
#include <cstdint>
#include <string>

#include "analysis/point_options.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "engine/point_sets.h"
#include "aspects/aspects.h"

namespace velmaroon {

// Element of a longitude (1/100 degree): 0 fire, 1 earth, 2 air, 3 water.
// Aries (0) is fire, Taurus (3000) earth, Gemini (6000) air, Cancer (9000) water.
int elementOf(std::int32_t longitude);
// Mode of a longitude: 0 cardinal ("Voornaam"), 1 fixed ("Vast"), 2 mutable
// ("Veranderlijk"). Aries is cardinal, Taurus fixed, Gemini mutable, Cancer cardinal.
int modeOf(std::int32_t longitude);

// The points of the staircase in order: Sun to Pars, without Persephone, Hermes
// and Demeter unless showHypotheticals is set (16 or 19 points). The view adds
// the extra points the chart holds when the options show them; the index below
// keeps to these points.
using StaircasePoints = PointSet;
StaircasePoints staircasePoints(bool showHypotheticals);

// The index in 1/100 degree before rounding: over every pair of staircase points
// whose separation falls into an aspect row (the exact conjunction of two points
// at one longitude too), or into a minor aspect when the set has them, the orb of
// the match (with the pair's extra orb) minus the absolute deviation. Three
// aspects of orb 750 with deviations 0, 250 and 700 give 1300.
std::int32_t communicationIndexSum(const ChartRecord& chart, bool showHypotheticals, const AspectSet& aspects);

// The index as shown: the sum in whole degrees, rounded half up (1300 gives 13).
int communicationIndex(const ChartRecord& chart, bool showHypotheticals, const AspectSet& aspects);

// The orb of a grid cell in degrees and arc minutes, with degreeSign for the degree
// sign (drawn with drawSmallText): 250 gives "2`30", 1000 gives "10`00".
//   absDeviation: 1/100 degree, not negative
std::string cellOrbText(int absDeviation);

// One cell of the relationship grid and the staircase, 36 units wide from x: the
// aspect symbol of row `row` and after it the orb in degrees and minutes, both in
// small text, which stays inside the cell for every orb below 10°.
inline constexpr int cellSymbolPercent = 70;
inline constexpr int cellOrbPercent = 55;
void drawAspectCell(const DrawContext& draw, int x, int y, int absDeviation, int row);

// How to read a cell, under the grid: "Cel: aspect en afwijking van exact ...".
extern const char* const aspectCellLegend;

// Draws the view of chart on draw.target (nothing without a surface).
void drawElementsAndAspects(const DrawContext& draw, const ChartRecord& chart, const PointOptions& options);

}  // namespace velmaroon
