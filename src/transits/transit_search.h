#pragma once
// Transits: the moments at which a moving body of the sky stands exactly at an
// aspect to a point of a natal chart, with the passes of a retrograde loop and the
// time the body spends within its orb; the stations of the moving bodies and their
// ingresses into the signs and into the natal houses. Every moment is found to the
// second in Greenwich time and told in the legal time of a place.
//
// The search follows each body through the period in steps shorter than any of
// its retrograde loops, finds its stations (where its longitude turns), and so
// splits its path into stretches along which the longitude only grows or only
// shrinks: in such a stretch each longitude is reached once, and the crossing is
// found by bracketing, so that none is missed and none is listed twice, also when
// the body turns a hair's breadth before a point (no crossing) or a hair's breadth
// beyond it (two crossings, minutes apart).
#include <cstddef>
#include <string>
#include <vector>

#include "engine/chart_record.h"

namespace velmaroon {

// Where the positions of the moving bodies come from: a function giving the
// tropical geocentric longitude (degrees, 0 <= result < 360) of a body (a
// PointIndex: Sun .. Pluto, Node) at a Julian day in Greenwich time. The search
// adds the natal chart's sidereal correction itself and takes the motion from the
// differences of the longitudes. Without a function the program's own theories
// are used (engine/planets.h, bodyLongitude).
struct TransitEphemeris {
    using LongitudeFunction = double (*)(const void* context, int body, double julianDayUT);
    LongitudeFunction longitude = nullptr;
    const void* context = nullptr;  // handed to the function as it is
};

// The clock the moments are told in: the legal time of an IANA zone (summer time
// included, from the system's zone rules, atlas/zone_offset.h), or a fixed offset
// when zone is "". A zone the system does not know is an error of the search;
// transitMoment and transitDayStart then take the offset.
struct TransitClock {
    std::string zone;    // "Europe/Amsterdam"; "": zoneOffset at every moment
    int zoneOffset = 0;  // minutes, Greenwich time = local time + zoneOffset (-60 for Central European time)
};

// A civil date, in the calendar of the program's dates: Julian before 15 October
// 1582, Gregorian from then on.
struct TransitDate {
    int day = 1;
    int month = 1;
    int year = 2000;
};

// Natal point numbers: 0..19 are the chart's points (PointIndex), transitCusp(k)
// is house cusp k (1..12).
inline constexpr int transitCuspBase = 19;
constexpr int transitCusp(int house) { return transitCuspBase + house; }
inline constexpr int transitPointCount = transitCuspBase + 13;  // every natal point number is below this

// The longest period one search takes, in years.
inline constexpr int transitLongestPeriodYears = 200;
// The most moments one search gives (transits, stations and ingresses together):
// the Moon to every point over a century would be some hundred thousand, more
// than anyone reads and, as one answer of velmaroon-cli, hundreds of megabytes.
inline constexpr std::size_t transitMostMoments = 100'000;

// What to search for.
struct TransitQuery {
    ChartRecord natal;  // a computed chart (computeChart); its zodiac is the zodiac of the search
    TransitDate from;   // the period: from the start of this day ...
    TransitDate to;     // ... to the end of this day, both in the clock's local time
    std::vector<int> bodies = {Sun,    Mercury, Venus,   Mars, Jupiter,
                               Saturn, Uranus,  Neptune, Pluto};  // Moon, Node when asked
    std::vector<int> natalPoints = {Sun,    Moon,   Mercury, Venus, Mars,      Jupiter,
                                    Saturn, Uranus, Neptune, Pluto, Ascendant, Midheaven};
    std::vector<double> aspects = {0, 60, 90, 120, 180};  // degrees, 0..180; each but 0 and 180 on both sides
    double orb = 1;                                       // degrees, the transit's orb (> 0, at most 30)
    TransitClock clock;                                   // the clock of the period and of the moments
    TransitEphemeris ephemeris;                           // the positions of the moving bodies
    bool stations = true;                                 // find the stations of the bodies
    bool ingresses = true;                                // find the ingresses into signs and natal houses
};

// A moment: its Julian day in Greenwich time and its local date and clock time.
struct TransitMoment {
    double julianDay = 0;  // Greenwich time (UT), with its fraction
    int day = 0;           // local date
    int month = 0;
    int year = 0;
    int localTime = 0;   // minutes after local midnight, 0..1439 (the moment rounded to the minute)
    int zoneOffset = 0;  // minutes, Greenwich time = local time + zoneOffset, at this moment
};

// One exact transit.
struct Transit {
    int body = 0;        // the moving body (PointIndex)
    double aspect = 0;   // the aspect's angle in degrees, as asked (0..180)
    int natalPoint = 0;  // natal point number (see transitCusp)
    double target = 0;   // the longitude reached: natal point ± aspect, degrees [0, 360), in the chart's zodiac
    TransitMoment exact;
    bool retrograde = false;  // the body moves backwards at that moment
    int pass = 1;             // this crossing is pass `pass` of `passes` of one loop ("1 van 3")
    int passes = 1;
    double orbFrom = 0;  // Julian day (UT) the body came within the orb of the target before the moment ...
    double orbTo = 0;    // ... and left it after: the stretch within the orb that holds the moment
};

// A station: the body stands still and turns.
struct TransitStation {
    int body = 0;
    TransitMoment moment;
    bool retrograde = false;  // true: it turns retrograde; false: it turns direct
    double longitude = 0;     // where it stands, degrees [0, 360), in the chart's zodiac
};

// An ingress: the body enters a sign or a natal house.
struct TransitIngress {
    enum class Kind { Sign, House };
    int body = 0;
    Kind kind = Kind::Sign;
    int entered = 0;  // the sign entered, 0 Aries .. 11 Pisces, or the house, 1..12
    TransitMoment moment;
    bool retrograde = false;  // entered moving backwards (from the sign or house after it)
};

// What a search found, each list sorted by time; or why it could not search.
struct TransitResult {
    std::vector<Transit> transits;
    std::vector<TransitStation> stations;
    std::vector<TransitIngress> ingresses;
    double begin = 0;  // the period searched, Julian days (UT)
    double end = 0;
    std::string error;  // "" when it searched; otherwise in Dutch, what is wrong and what to do
};

// Every transit, station and ingress of the period. The natal points are those of
// the chart: as computed (before rounding) when the chart is a natal chart whose
// birth data still give its points, otherwise the stored hundredths. A body that
// is not Sun .. Pluto or Node, a natal point number out of range, an aspect
// outside 0..180, an orb that is not positive (or above 30°), a period that ends
// before it begins or spans more than transitLongestPeriodYears, and a clock
// whose zone the system's zone data lack or cannot read give an error and no
// lists, and so does a search that would give more than transitMostMoments.
TransitResult searchTransits(const TransitQuery& query);

// The same exact transits found the plain way, as a reference for the search: the
// body's longitude looked at every stepDays (1/24: every hour) through the period,
// and every change of side of a target between two looks halved down to the
// second. It misses what happens between two looks (two crossings near a station
// within one step) and knows nothing of passes and orbs: pass and passes are 1,
// orbFrom and orbTo the exact moment. Sorted by time; empty on the errors of
// searchTransits.
std::vector<Transit> scanTransits(const TransitQuery& query, double stepDays);

// The local date and clock time of a moment on a clock.
TransitMoment transitMoment(const TransitClock& clock, double julianDayUT);

// The Julian day (UT) of the start of a local date on a clock (local midnight).
double transitDayStart(const TransitClock& clock, const TransitDate& date);

// The longitude of a body at a moment, degrees [0, 360), as the search sees it:
// from the query's ephemeris, in the natal chart's zodiac.
double transitLongitude(const TransitQuery& query, int body, double julianDayUT);

// The natal point's longitude the search uses, degrees [0, 360) (see searchTransits).
double transitNatalLongitude(const TransitQuery& query, int natalPoint);

}  // namespace velmaroon
