#pragma once
// The secondary progressed chart: one day after birth for each year of life.
#include "engine/chart_record.h"
#include "base/strings.h"
#include "timing/timing_start.h"

namespace velmaroon {

// The direction arc in degrees by which the progressed MC has moved on from the
// natal MC, for the option solarArcMethod:
//   0, the true solar arc: the Sun of the progressed moment less the natal Sun
//     (by the longer solar theory), 0..360;
//   1, a degree a year: `years`; 2, Naibod: years · 0.98564722.
// Any other method counts as 0. The centuries are those of the natal and the
// progressed moment, years the years of life that the progression stands for;
// the Sun is that of the ephemeris given (returnTheory).
double progressedArc(int method, double natalCenturies, double progressedCenturies, double years,
                     Ephemeris ephemeris = Ephemeris::Own);

// The options of the progressed angles and cusps, as the options dialog sets them.
struct ProgressionOptions {
    int solarArcMethod = 0;    // the direction method of progressedArc
    int progressedHouses = 0;  // 0 from the directed MC, 1 those of the progressed moment
};

// The progressed chart of a natal chart for a start date, computed.
// The birth moment B (Greenwich time) moves on by one day for every 365.25 days
// from B to 0h of the start date; the chart gets that moment as local date and
// time with the birth zone offset, at the birth place, and the planets of that
// moment. With progressedHouses 0 (the default) the MC is the natal MC moved on
// by progressedArc of solarArcMethod, and the Ascendant, the cusps, the East
// Point, the Vertex and Pars are cast from that MC at the birth latitude in the
// chart's house system; with 1 they are those of the progressed moment itself,
// which turn once round the zodiac in a year of life.
// The chart gets the name
//   "Progressed op " + the start date as text (monthNames) + " voor " + the natal name.
// localTime always ends in 0..1439. fits is false when the progressed date does
// not fit a 16-bit year (it is then the first or last date that does).
// Born 1 January 2000 12:00 Greenwich time, progressed to 1 January 2030: the
// chart of 31 January 2000 12:00, "Progressed op 1 Januari 2030 voor ...".
TimedChart progressedChart(const ChartRecord& natal, TimingStart start, const ProgressionOptions& options,
                           const String (&monthNames)[12]);

}  // namespace velmaroon
