#include "timing/directions.h"

#include "engine/calendar.h"
#include "engine/sun_moon.h"
#include "ephemeris/chart_ephemeris.h"

namespace velmaroon {

namespace {

// a - b in degrees, 360 added when negative.
double forwardMotion(double a, double b) {
    const double d = a - b;
    return d < 0 ? d + 360.0 : d;
}

}  // namespace

DirectionArc directionArc(int birthDay, int birthMonth, int birthYear, int startDay, int startMonth, int startYear,
                          int method, Ephemeris ephemeris) {
    double (*const sun)(double) = returnTheory(ephemeris).sun;
    const double start = dayNumber(startDay, startMonth, startYear) + 0.5;
    const double birth = dayNumber(birthDay, birthMonth, birthYear) + 0.5;
    const double years = (start - birth) / 365.25;
    DirectionArc result;
    switch (method) {
    case DegreeForAYear:
        result.arc = years;
        result.increase = 1;
        result.window = 100;
        break;
    case Naibod:
        result.arc = years * naibodRate;
        result.increase = naibodRate;
        result.window = 99;
        break;
    default: {
        const double natal = sun(julianCenturiesAt(birth));
        const double progressed = sun(julianCenturiesAt(birth + years));
        const double nextYear = sun(julianCenturiesAt(birth + (start + 365 - birth) / 365.25));
        result.arc = forwardMotion(progressed, natal);
        result.increase = forwardMotion(nextYear, progressed);
        result.window = static_cast<int>(result.increase * 100 + 0.5);
        break;
    }
    }
    return result;
}

}  // namespace velmaroon
