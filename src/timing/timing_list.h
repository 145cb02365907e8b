#pragma once
// The timing list of a natal chart: the aspects that the directed points will
// complete with the natal points within the coming year of direction, each with
// the date on which it becomes exact; the solar return of the year; and the next
// twelve lunar returns. The returns are cast for the place of the timing dialog,
// not for the birth place. This is the computation; the timing view draws it.
#include <cstdint>
#include <string>
#include <vector>

#include "aspects/aspects.h"
#include "engine/chart_record.h"
#include "engine/point_sets.h"
#include "timing/timing_start.h"
#include "base/strings.h"

namespace velmaroon {

// The directions are taken between these points (indices into points): Sun to
// Pars, without Persephone, Hermes and Demeter unless showHypotheticals is set
// (19 or 16 points). The mean node never takes part.
using TimingPoints = PointSet;
TimingPoints timingPoints(bool showHypotheticals);

// The caption of a direction method (the option solarArcMethod): 0 "Dag voor een
// jaar", 1 "Graad voor een jaar", 2 "Naibod methode"; any other value is reckoned
// as method 0 and shown with its caption.
const char* directionMethodCaption(int method);

// What the list is computed from besides the natal chart: the start date and the
// place of the timing dialog, and the options it reads.
struct TimingListOptions {
    TimingStart from;
    TimingPlace place;       // its zone: the IANA zone whose legal time the returns are shown in; "": zoneOffset
    int solarArcMethod = 0;  // see directionMethodCaption
    bool precessedReturns = false;
    bool showHypotheticals = false;
    AspectSet aspects;

    friend bool operator==(const TimingListOptions&, const TimingListOptions&) = default;
};

// A date of the list and, for a return, its local time (minutes after midnight).
struct TimingMoment {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
    std::int16_t localTime = notSet;
};

// One direction: the aspect symbol row (the outgoing and incoming conjunctions
// and oppositions shown as the conjunction and the opposition), the directed and
// the natal point, and the date on which it becomes exact.
struct TimingEntry {
    int aspectRow = 0;
    int directed = 0;
    int natal = 0;
    TimingMoment date;
};

struct TimingList {
    TimingMoment start;         // the start date as entered (no time)
    std::int16_t latitude = 0;  // the place the returns are cast for
    std::int16_t longitude = 0;
    int method = 0;                    // the direction method as given
    double arc = 0;                    // the direction arc in degrees
    std::vector<TimingEntry> entries;  // by directed point, then natal point
    int solarReturnYear = 0;
    TimingMoment solarReturn;
    TimingMoment lunarReturns[12];
    bool precessed = false;  // the returns are precessed
};

// The list for `natal` (a computed natal chart). It works on copies: the chart
// slots the caller passes stay as they were.
//
// Method 1, 60 years after birth, natal Sun 10.00 degrees and Moon 70.50: the
// directed Sun stands at 70.00, half a degree short of the Moon, and the list has
// the conjunction of the Sun with the Moon 184 days after the start date.
TimingList computeTimingList(const ChartRecord& natal, const TimingListOptions& options);

// The chart that the list leaves for the other views when the user asks for it:
// a copy of the natal chart becomes the computed solar return of the list's year
// for the dialog's place, valid, of the solar-return kind, named for example
// "Zon return in 2021 voor Anna" (the caller puts the name in the window title). The commands that show the list
// run it; a drawing of the list never does.
ChartRecord timingListChart(const ChartRecord& natal, const TimingListOptions& options);

}  // namespace velmaroon
