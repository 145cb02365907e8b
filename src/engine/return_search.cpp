#include "engine/return_search.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/sun_moon.h"

namespace velmaroon {

namespace generic {

namespace {

// How far a position lies past the target, in degrees, reduced into [-180, 180):
// negative while the body is still on its way to the target. Reducing every
// sample this way needs no lifting of values across 0° Aries, and it works for
// the Moon's 12° to 15° a day as well as for the Sun's 1°.
template <class Real>
Real pastTarget(Real position, Real target) {
    Real d = remainder360(position - target);
    if (d >= 180) d -= 360;
    else if (d < -180) d += 360;
    return d;
}

// The fraction of the day [p - 1, p] at which the body crossed the target, from
// its distances past the target at both ends (before < 0 <= after). A precessed
// target lies `shift` degrees further on; the fraction then reaches past the day,
// as far as the body's motion over that day carries it.
template <class Real>
Real crossingFraction(Real before, Real after, Real shift) {
    return (shift - before) / (after - before);
}

template <class Real>
Real precessionShift(bool precessed, Real day, Real natalCenturies) {
    return precessed ? precessionOffset(julianCenturiesAt(day)) - precessionOffset(natalCenturies) : Real(0);
}

template <class Real>
struct Crossing {
    bool found = false;
    Real day = 0;     // the midnight that ends the day of the crossing
    Real before = 0;  // distance past the target a day earlier (< 0)
    Real after = 0;   // distance past the target at `day` (>= 0)
};

// First crossing after `from`, walking forward one day at a time: the first day
// whose start finds the body short of the target and whose end finds it there or
// past it. `atFrom` is the distance past the target at `from`.
template <class Real, class Theory>
Crossing<Real> walkForward(Theory theory, Real target, Real from, Real atFrom, int limit) {
    Real day = from;
    Real before = atFrom;
    for (int step = 0; step < limit; ++step) {
        const Real after = pastTarget(theory(julianCenturiesAt(day + 1)), target);
        day += 1;
        if (before < 0 && after >= 0) return {true, day, before, after};
        before = after;
    }
    return {};
}

template <class Real, class Theory>
Real solarSearch(Theory sun, Real natalCenturies, Real& searchDay, bool precessed) {
    const Real target = sun(natalCenturies);
    const Real start = searchDay;
    if (!std::isfinite(target) || !std::isfinite(start)) return 0;

    // Back while the Sun at p is already at or past the target, then forward to
    // the day in which it reaches it.
    Real day = start;
    Real here = pastTarget(sun(julianCenturiesAt(day)), target);
    int steps = 1;
    bool haveNext = false;
    Real next = 0;
    while (here >= 0 && steps < solarSearchDayLimit) {
        next = here;
        haveNext = true;
        day -= 1;
        here = pastTarget(sun(julianCenturiesAt(day)), target);
        ++steps;
    }
    if (here < 0 && haveNext) {
        // The walk back stopped right before the crossing.
        searchDay = day + 1;
        return crossingFraction(here, next, precessionShift(precessed, day + 1, natalCenturies));
    }
    if (here < 0) {
        const Crossing<Real> c = walkForward(sun, target, day, here, solarSearchDayLimit - steps);
        if (c.found) {
            searchDay = c.day;
            return crossingFraction(c.before, c.after, precessionShift(precessed, c.day, natalCenturies));
        }
    }
    searchDay = start;
    return 0;
}

template <class Real, class Theory>
Real lunarSearch(Theory moon, Real natalCenturies, Real& searchDay, bool precessed) {
    const Real start = searchDay - Real(0.5);  // 0h Greenwich time of the start date
    searchDay = start + 1;
    // A precessed return is looked for at the natal longitude carried forward to
    // the start, so that the first precessed return after the start is the one
    // found even when the plain return falls just before the start. The shift
    // grows by a few arc seconds more up to the return; the fraction takes that in.
    const Real shiftAtStart = precessionShift(precessed, start, natalCenturies);
    const Real target = normaliseDegrees(moon(natalCenturies) + shiftAtStart);
    if (!std::isfinite(target) || !std::isfinite(start)) return 0;

    const Real atStart = pastTarget(moon(julianCenturiesAt(start)), target);
    if (atStart == 0) {
        // The return falls on the start itself.
        const Real after = pastTarget(moon(julianCenturiesAt(start + 1)), target);
        if (!(after > 0)) return 0;  // a day too small to tell at this size of Julian date
        return crossingFraction(Real(0), after, precessionShift(precessed, start + 1, natalCenturies) - shiftAtStart);
    }

    // The Moon moves between 11.7° and 15.4° a day, so the first return comes no
    // later than 10 days for every 100° that the Moon still has to go. A crossing
    // found later than that lies a revolution too far: one was stepped over.
    const Real toGo = atStart < 0 ? -atStart : 360 - atStart;
    const Real latest = start + toGo / 10 + 1;

    // Coarse step with the mean Moon, reduced into [0°, 360°): on to the day after
    // the first day on which the target lies less than 16° ahead.
    Real day = start;
    for (int step = 0; step < 31; ++step) {
        const Real meanMoon = normaliseDegrees(Real(270.4341639L) + Real(13.1763965L) * (day - Real(2415020.0)));
        const Real delta = target - meanMoon;
        Real ahead = -1;  // degrees ahead, or -1 when the target lies behind
        if (delta > 0 && delta < 180) ahead = delta;
        else if (delta <= -180) ahead = 360 + delta;
        day += 1;
        if (ahead >= 0 && ahead < 16) break;
    }

    // Daily steps with the full theory, never back before the start.
    Real here = day == start ? atStart : pastTarget(moon(julianCenturiesAt(day)), target);
    int steps = 0;
    while (here >= 0 && day > start && steps < lunarSearchDayLimit) {
        day -= 1;
        here = day == start ? atStart : pastTarget(moon(julianCenturiesAt(day)), target);
        ++steps;
    }
    Crossing<Real> c;
    if (here < 0) c = walkForward(moon, target, day, here, lunarSearchDayLimit);
    if (!c.found || c.day - 1 > latest) {
        // The Moon had just passed the target at the start, or the coarse step went
        // a revolution too far: walk forward from the start itself.
        c = walkForward(moon, target, start, atStart, lunarSearchDayLimit);
    }
    if (!c.found) return 0;
    searchDay = c.day;
    return crossingFraction(c.before, c.after, precessionShift(precessed, c.day, natalCenturies) - shiftAtStart);
}

}  // namespace

template <class Real>
Real solarReturnSearch(Real natalCenturies, Real& searchDay, bool precessed) {
    return solarSearch([](Real T) { return sunLongitude(T); }, natalCenturies, searchDay, precessed);
}

template <class Real>
Real lunarReturnSearch(Real natalCenturies, Real& searchDay, bool precessed) {
    return lunarSearch([](Real T) { return moonLongitude(T); }, natalCenturies, searchDay, precessed);
}

template double solarReturnSearch<double>(double, double&, bool);
template long double solarReturnSearch<long double>(long double, long double&, bool);
template double lunarReturnSearch<double>(double, double&, bool);
template long double lunarReturnSearch<long double>(long double, long double&, bool);

}  // namespace generic

double solarReturnSearch(const ReturnTheory& theory, double natalCenturies, double& searchDay, bool precessed) {
    return generic::solarSearch(theory.sun, natalCenturies, searchDay, precessed);
}

double lunarReturnSearch(const ReturnTheory& theory, double natalCenturies, double& searchDay, bool precessed) {
    return generic::lunarSearch(theory.moon, natalCenturies, searchDay, precessed);
}

}  // namespace velmaroon
