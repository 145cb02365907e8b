#pragma once
// The harmonics view of a chart: the positions of the points in six consecutive
// harmonic charts n .. n + 5, each with the aspect its position makes to 0° Aries.
#include <cstdint>
#include <string>

#include "aspects/aspects.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "engine/point_sets.h"

namespace velmaroon {

// The position of a longitude (1/100 degree) in harmonic h, 1/100 degree in
// 0..35999: the longitude times h, reduced into one circle in floating point and
// truncated. 10000 in harmonic 4 gives 4000; harmonic 1 gives the longitude itself,
// harmonic 0 gives 0. Negative harmonics wrap the same way (10000 in -1 gives 26000);
// harmonics far beyond 16 bits do not overflow.
std::int32_t harmonicPosition(std::int32_t longitude, long long harmonic);

// The points shown: Sun to Pluto and Node to Pars (16), or all 19 with
// showHypotheticals.
using HarmonicPoints = PointSet;
HarmonicPoints harmonicPoints(bool showHypotheticals);

// The text of one entry: the point's symbol, the degree within the sign (padded
// with a blank), the sign symbol and the minutes (padded with "0"), without
// blanks. Point 0 at 4000 gives "<Sun>10<Taurus>00".
std::string harmonicText(int point, std::int32_t position);

// Draws six columns on draw.target (nothing without a surface): column c
// (x = 110 c) is harmonic n + c, headed "Harm=" and the number at y = 500, its
// points from y = 460 down in steps of 20, each followed at x + 80 by the symbol of
// the aspect its position makes to 0° Aries (the exact conjunction included).
// What the harmonics view reads: the first harmonic of its six columns and the
// hypothetical points option.
struct HarmonicOptions {
    int harmonicNumber = 1;
    bool showHypotheticals = false;
    AspectSet aspects;
};
void drawHarmonics(const DrawContext& draw, const ChartRecord& chart, const HarmonicOptions& options);

}  // namespace velmaroon
