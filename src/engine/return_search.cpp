#include "engine/return_search.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/sun_moon.h"

namespace velmaroon {

namespace {

// How far a position lies past the target, in degrees, reduced into [-180, 180):
// negative while the body is still on its way to the target. Reducing every
// sample this way needs no lifting of values across 0° Aries, and it works for
// the Moon's 12° to 15° a day as well as for the Sun's 1°.
long double pastTarget(long double position, long double target) {
    long double d = std::fmod(position - target, 360.0L);
    if (d >= 180.0L) d -= 360.0L;
    else if (d < -180.0L) d += 360.0L;
    return d;
}

// The fraction of the day [p - 1, p] at which the body crossed the target, from
// its distances past the target at both ends (before < 0 <= after). A precessed
// target lies `shift` degrees further on; the fraction then reaches past the day,
// as far as the body's motion over that day carries it.
long double crossingFraction(long double before, long double after, long double shift) {
    return (shift - before) / (after - before);
}

long double precessionShift(bool precessed, long double day, long double natalCenturies) {
    return precessed ? precessionOffset(julianCenturiesAt(day)) - precessionOffset(natalCenturies) : 0.0L;
}

using Theory = long double (*)(long double);

struct Crossing {
    bool found = false;
    long double day = 0;     // the midnight that ends the day of the crossing
    long double before = 0;  // distance past the target a day earlier (< 0)
    long double after = 0;   // distance past the target at `day` (>= 0)
};

// First crossing after `from`, walking forward one day at a time: the first day
// whose start finds the body short of the target and whose end finds it there or
// past it. `atFrom` is the distance past the target at `from`.
Crossing walkForward(Theory theory, long double target, long double from, long double atFrom, int limit) {
    long double day = from;
    long double before = atFrom;
    for (int step = 0; step < limit; ++step) {
        const long double after = pastTarget(theory(julianCenturiesAt(day + 1)), target);
        day += 1;
        if (before < 0 && after >= 0) return {true, day, before, after};
        before = after;
    }
    return {};
}

}  // namespace

long double solarReturnSearch(long double natalCenturies, long double& searchDay, bool precessed) {
    const long double target = sunLongitude(natalCenturies);
    const long double start = searchDay;
    if (!std::isfinite(target) || !std::isfinite(start)) return 0;

    // Back while the Sun at p is already at or past the target, then forward to
    // the day in which it reaches it.
    long double day = start;
    long double here = pastTarget(sunLongitude(julianCenturiesAt(day)), target);
    int steps = 1;
    bool haveNext = false;
    long double next = 0;
    while (here >= 0 && steps < solarSearchDayLimit) {
        next = here;
        haveNext = true;
        day -= 1;
        here = pastTarget(sunLongitude(julianCenturiesAt(day)), target);
        ++steps;
    }
    if (here < 0 && haveNext) {
        // The walk back stopped right before the crossing.
        searchDay = day + 1;
        return crossingFraction(here, next, precessionShift(precessed, day + 1, natalCenturies));
    }
    if (here < 0) {
        const Crossing c = walkForward(sunLongitude, target, day, here, solarSearchDayLimit - steps);
        if (c.found) {
            searchDay = c.day;
            return crossingFraction(c.before, c.after, precessionShift(precessed, c.day, natalCenturies));
        }
    }
    searchDay = start;
    return 0;
}

long double lunarReturnSearch(long double natalCenturies, long double& searchDay, bool precessed) {
    const long double start = searchDay - 0.5L;  // 0h Greenwich time of the start date
    searchDay = start + 1;
    // A precessed return is looked for at the natal longitude carried forward to
    // the start, so that the first precessed return after the start is the one
    // found even when the plain return falls just before the start. The shift
    // grows by a few arc seconds more up to the return; the fraction takes that in.
    const long double shiftAtStart = precessionShift(precessed, start, natalCenturies);
    const long double target = normaliseDegrees(moonLongitude(natalCenturies) + shiftAtStart);
    if (!std::isfinite(target) || !std::isfinite(start)) return 0;

    const long double atStart = pastTarget(moonLongitude(julianCenturiesAt(start)), target);
    if (atStart == 0) {
        // The return falls on the start itself.
        const long double after = pastTarget(moonLongitude(julianCenturiesAt(start + 1)), target);
        if (!(after > 0)) return 0;  // a day too small to tell at this size of Julian date
        return crossingFraction(0, after, precessionShift(precessed, start + 1, natalCenturies) - shiftAtStart);
    }

    // The Moon moves between 11.7° and 15.4° a day, so the first return comes no
    // later than 10 days for every 100° that the Moon still has to go. A crossing
    // found later than that lies a revolution too far: one was stepped over.
    const long double toGo = atStart < 0 ? -atStart : 360.0L - atStart;
    const long double latest = start + toGo / 10.0L + 1.0L;

    // Coarse step with the mean Moon, reduced into [0°, 360°): on to the day after
    // the first day on which the target lies less than 16° ahead.
    long double day = start;
    for (int step = 0; step < 31; ++step) {
        const long double meanMoon = normaliseDegrees(270.4341639L + 13.1763965L * (day - 2415020.0L));
        const long double delta = target - meanMoon;
        long double ahead = -1;  // degrees ahead, or -1 when the target lies behind
        if (delta > 0 && delta < 180.0L) ahead = delta;
        else if (delta <= -180.0L) ahead = 360.0L + delta;
        day += 1;
        if (ahead >= 0 && ahead < 16.0L) break;
    }

    // Daily steps with the full theory, never back before the start.
    long double here = day == start ? atStart : pastTarget(moonLongitude(julianCenturiesAt(day)), target);
    int steps = 0;
    while (here >= 0 && day > start && steps < lunarSearchDayLimit) {
        day -= 1;
        here = day == start ? atStart : pastTarget(moonLongitude(julianCenturiesAt(day)), target);
        ++steps;
    }
    Crossing c;
    if (here < 0) c = walkForward(moonLongitude, target, day, here, lunarSearchDayLimit);
    if (!c.found || c.day - 1 > latest) {
        // The Moon had just passed the target at the start, or the coarse step went
        // a revolution too far: walk forward from the start itself.
        c = walkForward(moonLongitude, target, start, atStart, lunarSearchDayLimit);
    }
    if (!c.found) return 0;
    searchDay = c.day;
    return crossingFraction(c.before, c.after, precessionShift(precessed, c.day, natalCenturies) - shiftAtStart);
}

}  // namespace velmaroon
