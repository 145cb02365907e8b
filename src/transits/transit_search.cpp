#include "transits/transit_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "atlas/zone_offset.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/planets.h"
#include "ephemeris/chart_ephemeris.h"

namespace velmaroon {
namespace {

constexpr double minutesPerDay = 1440;

// An angle reduced into [-180, 180).
double centred(double degrees) {
    double r = std::fmod(degrees + 180, 360);
    if (r < 0) r += 360;
    return r - 180;
}

double reduced(double degrees) {
    double r = std::fmod(degrees, 360);
    if (r < 0) r += 360;
    return r >= 360 ? 0 : r;
}

double ownTheory(const void*, int body, double julianDayUT) {
    return bodyLongitude(static_cast<PointIndex>(body), julianCenturiesAt(julianDayUT));
}

bool isTransitingBody(int body) { return (body >= Sun && body <= Pluto) || body == Node; }

// How a body is followed: the step between two looks (shorter than a third of its
// shortest retrograde loop and than a third of a sign), and how far beyond the
// period it is followed so that every pass of a loop that touches the period and
// the orb stretches of the crossings in it are found.
struct BodyPace {
    double step;    // days
    double margin;  // days
};

BodyPace paceOf(int body) {
    switch (body) {
    case Moon: return {0.5, 3};
    case Sun: return {4, 10};
    case Mercury: return {2, 120};
    case Venus: return {3, 160};
    case Mars: return {4, 300};
    case Node: return {0.25, 60};
    default: return {6, 420};  // Jupiter .. Pluto
    }
}

// The path of one body: looks at its longitude (unwrapped: consecutive values
// differ by the motion, not reduced into one turn), with its stations among them,
// so that between two consecutive stations the longitude only grows or only
// shrinks.
struct PathPoint {
    double t;  // Julian day, UT
    double u;  // longitude, degrees, unwrapped
    bool station;
};

// A root of a function between two moments where it has opposite signs, closed
// in by the Illinois method: the false position of the two ends, the end that
// stays halved when the same end moves twice.
struct Bracket {
    double ta, tb, fa, fb;
    int side = 0;
    // The next moment to look at: the false position, the middle when it falls
    // outside.
    double next() const {
        const double t = (ta * fb - tb * fa) / (fb - fa);
        return t > ta && t < tb ? t : 0.5 * (ta + tb);
    }
    // The value f at t replaces the end of the same side as a (likeA) or as b.
    void take(double t, double f, bool likeA) {
        if (likeA) {
            ta = t;
            fa = f;
            if (side == -1) fb /= 2;
            side = -1;
        } else {
            tb = t;
            fb = f;
            if (side == 1) fa /= 2;
            side = 1;
        }
    }
    double middle() const { return 0.5 * (ta + tb); }
};

class BodyPath {
public:
    // The path from begin to end (Julian days, UT).
    BodyPath(const TransitQuery& query, int body, double begin, double end) : query_(query), body_(body) {
        build(begin, end);
        index();
    }

    double longitude(double t) const { return transitLongitude(query_, body_, t); }

    // The unwrapped longitude at t, near the unwrapped value near.
    double unwrapped(double t, double near) const { return near + centred(longitude(t) - near); }

    const std::vector<PathPoint>& points() const { return points_; }

    // The intervals (by the index of the point that begins them) that may hold
    // the longitude target (degrees, [0, 360)), in time order: those whose lower
    // end, reduced into one turn, lies at most their widest span below it.
    void intervalsNear(double target, std::vector<std::size_t>& out) const {
        out.clear();
        constexpr double slack = 1e-7;
        const auto take = [&](double from, double to) {
            auto it = std::lower_bound(order_.begin(), order_.end(), from,
                                       [](const Interval& x, double v) { return x.low < v; });
            for (; it != order_.end() && it->low <= to; ++it) out.push_back(it->index);
        };
        const double from = target - widest_ - slack, to = target + slack;
        take(std::max(from, 0.0), std::min(to, 360.0));
        if (from < 0) take(from + 360, 360);
        if (to > 360) take(0, to - 360);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

    // The moment within [points[i].t, points[i+1].t] at which the unwrapped
    // longitude is value (it lies between the two ends).
    double crossing(std::size_t i, double value) const {
        Bracket b{points_[i].t, points_[i + 1].t, points_[i].u - value, points_[i + 1].u - value};
        const double near = points_[i].u;
        if (b.fa == 0) return b.ta;
        if (b.fb == 0) return b.tb;
        for (int k = 0; k < 60; ++k) {
            const double t = b.next();
            const double f = unwrapped(t, near) - value;
            if (std::fabs(f) < 1e-7 || b.tb - b.ta < 1e-5) return t;
            b.take(t, f, (f < 0) == (b.fa < 0));
        }
        return b.middle();
    }

private:
    void build(double begin, double end) {
        const BodyPace pace = paceOf(body_);
        const int steps = std::max(2, static_cast<int>(std::ceil((end - begin) / pace.step)));
        const double h = (end - begin) / steps;
        std::vector<PathPoint> looks;
        looks.reserve(static_cast<std::size_t>(steps) + 1);
        double previous = longitude(begin);
        looks.push_back({begin, previous, false});
        for (int k = 1; k <= steps; ++k) {
            const double t = k == steps ? end : begin + k * h;
            const double u = unwrapped(t, looks.back().u);
            looks.push_back({t, u, false});
        }
        // The turns the looks show: the motion between two looks changes sign.
        std::vector<PathPoint> stations;
        int direction = 0;  // of the last motion seen: +1, -1
        for (std::size_t k = 1; k < looks.size(); ++k) {
            const double d = looks[k].u - looks[k - 1].u;
            const int now = d > 0 ? 1 : d < 0 ? -1 : direction;
            if (direction != 0 && now != direction && k >= 2)
                stations.push_back(station(looks[k - 2], looks[k], direction));  // between looks k-2 and k
            if (now != 0) direction = now;
        }
        // The turns they hide: a body that slows down, stands, goes back a little and
        // turns again between two looks (the true node does so for an hour now and
        // then). Where the motion between looks is slowest and near enough to zero
        // that the motion itself may reach zero in between, its slowest moment is
        // found; a motion reversed there means a pair of stations around it.
        for (std::size_t i = 1; i + 2 < looks.size(); ++i) {
            const double m0 = looks[i].u - looks[i - 1].u, m1 = looks[i + 1].u - looks[i].u,
                         m2 = looks[i + 2].u - looks[i + 1].u;
            const int sense = m1 > 0 ? 1 : -1;
            if (!(m0 * sense > 0 && m1 * sense > 0 && m2 * sense > 0)) continue;
            if (!(std::fabs(m1) < std::fabs(m0) && std::fabs(m1) <= std::fabs(m2))) continue;
            if (std::fabs(m1) > 2 * (std::fabs(m0 - m1) + std::fabs(m2 - m1))) continue;
            const double slowest = slowestMoment(looks[i - 1].t, looks[i + 2].t, sense, looks[i].u);
            const PathPoint middle{slowest, unwrapped(slowest, looks[i].u), false};
            if (motionAt(slowest, middle.u) * sense >= 0) continue;
            stations.push_back(station(looks[i - 1], middle, sense));
            stations.push_back(station(middle, looks[i + 2], -sense));
        }
        std::sort(stations.begin(), stations.end(), [](const PathPoint& x, const PathPoint& y) { return x.t < y.t; });

        // The looks and the stations in time order.
        points_.reserve(looks.size() + stations.size());
        std::size_t next = 0;
        for (const PathPoint& look : looks) {
            while (next < stations.size() && stations[next].t < look.t) {
                if (!points_.empty() && stations[next].t <= points_.back().t) {
                    points_.back().station = true;  // at the same moment as the point before
                } else {
                    points_.push_back(stations[next]);
                }
                ++next;
            }
            if (next < stations.size() && stations[next].t == look.t) {
                points_.push_back({look.t, look.u, true});
                ++next;
            } else {
                points_.push_back(look);
            }
        }
    }

    // The motion at t in degrees per day, from central differences (near: an
    // unwrapped longitude close to the body's at t).
    double motionAt(double t, double near) const {
        constexpr double delta = 1e-3;  // days
        return (unwrapped(t + delta, near) - unwrapped(t - delta, near)) / (2 * delta);
    }

    // The moment within [a, b] at which the motion in the direction sense is
    // slowest, by golden-section search to a few seconds.
    double slowestMoment(double a, double b, int sense, double near) const {
        constexpr double ratio = 0.6180339887498949;
        double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
        double f1 = sense * motionAt(x1, near), f2 = sense * motionAt(x2, near);
        while (b - a > 5e-5) {
            if (f1 < f2) {
                b = x2;
                x2 = x1;
                f2 = f1;
                x1 = b - ratio * (b - a);
                f1 = sense * motionAt(x1, near);
            } else {
                a = x1;
                x1 = x2;
                f1 = f2;
                x2 = a + ratio * (b - a);
                f2 = sense * motionAt(x2, near);
            }
        }
        return 0.5 * (a + b);
    }

    // The station between a and b, where the motion changes from `direction` to
    // its opposite: the zero of the motion, found from central differences.
    PathPoint station(const PathPoint& a, const PathPoint& b, int direction) const {
        constexpr double delta = 1e-3;  // days
        const double near = 0.5 * (a.u + b.u);
        const auto motion = [&](double t) {
            return direction * (unwrapped(t + delta, near) - unwrapped(t - delta, near));
        };
        Bracket r{a.t, b.t, motion(a.t), motion(b.t)};
        if (r.fa <= 0 || r.fb >= 0) {
            // The looks themselves lie on either side; fall back to halving.
            r.fa = 1;
            r.fb = -1;
        }
        for (int k = 0; k < 60 && r.tb - r.ta > 1e-6; ++k) {
            const double t = r.next();
            const double f = motion(t);
            r.take(t, f, f > 0);
        }
        const double t = r.middle();
        return {t, unwrapped(t, near), true};
    }

    // The intervals between consecutive points, by their lower end reduced into
    // one turn, and the widest of them.
    void index() {
        order_.reserve(points_.size());
        for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
            const double lo = std::min(points_[i].u, points_[i + 1].u), hi = std::max(points_[i].u, points_[i + 1].u);
            if (lo == hi) continue;
            order_.push_back({reduced(lo), i});
            widest_ = std::max(widest_, hi - lo);
        }
        std::sort(order_.begin(), order_.end(), [](const Interval& x, const Interval& y) { return x.low < y.low; });
    }

    struct Interval {
        double low;  // the lower end, degrees [0, 360)
        std::size_t index;
    };

    const TransitQuery& query_;
    int body_;
    std::vector<PathPoint> points_;
    std::vector<Interval> order_;
    double widest_ = 0;
};

// One crossing of a longitude by a body's path.
struct Crossing {
    double t;
    bool retrograde;
    std::size_t interval;  // index of the path point that begins the interval
    double value;          // the unwrapped longitude crossed
};

// Every crossing of the longitude `target` (degrees, any turn) by the path, in
// time order. Only those in an interval that reaches into [from, to) are found to
// the second; the others (the passes of a loop beyond the period, counted but not
// listed) stand at the start of their interval.
std::vector<Crossing> crossingsOf(const BodyPath& path, double target, double from, double to) {
    std::vector<Crossing> found;
    const std::vector<PathPoint>& p = path.points();
    std::vector<std::size_t> near;
    path.intervalsNear(reduced(target), near);
    for (std::size_t i : near) {
        const double a = p[i].u, b = p[i + 1].u;
        const double lo = std::min(a, b), hi = std::max(a, b);
        // Every turn of the target in the interval, the near end included and the
        // far end not, so that a value at a point is counted in one interval only.
        const double k = std::ceil((lo - target) / 360);
        for (double value = target + 360 * k; value <= hi; value += 360) {
            if (a < b ? value >= b : value <= b) continue;  // at the far end: the next interval has it
            const bool wanted = p[i + 1].t >= from && p[i].t < to;
            found.push_back({wanted ? path.crossing(i, value) : p[i].t, b < a, i, value});
        }
    }
    return found;
}

// The moment, searching from crossing c back (or forward) along the path, at which
// the body last (first) stood `orb` from the value crossed; nan when the path ends first.
double orbEdge(const BodyPath& path, const Crossing& c, double orb, bool forward) {
    const std::vector<PathPoint>& p = path.points();
    const double v = c.value;
    if (!forward) {
        for (std::size_t i = c.interval + 1; i-- > 0;) {
            const double a = p[i].u;
            if (std::fabs(a - v) >= orb) {
                // Within [p[i].t, min(p[i+1].t, c.t)] the edge is reached.
                const double edge = a < v ? v - orb : v + orb;
                return path.crossing(i, edge);
            }
        }
    } else {
        for (std::size_t i = c.interval; i + 1 < p.size(); ++i) {
            const double b = p[i + 1].u;
            if (std::fabs(b - v) >= orb) {
                const double edge = b < v ? v - orb : v + orb;
                return path.crossing(i, edge);
            }
        }
    }
    return std::nan("");
}

// Natal longitudes: the exact ones when the chart's birth data give its points.
struct NatalLongitudes {
    double point[transitPointCount] = {};
};

NatalLongitudes natalLongitudes(const ChartRecord& natal) {
    NatalLongitudes n;
    for (int j = 0; j < pointCount; ++j) n.point[j] = natal.points[j] / 100.0;
    for (int k = 1; k <= 12; ++k) n.point[transitCusp(k)] = natal.cusps[k] / 100.0;
    if (natal.kind == ChartKind::Natal) {
        ChartRecord copy = natal;
        ExactLongitudes exact;
        castChart(copy, &exact);
        bool same = true;
        for (int j = 0; j < pointCount; ++j) same = same && copy.points[j] == natal.points[j];
        if (same)
            for (int j = 0; j < pointCount; ++j) n.point[j] = reduced(exact.points[j]);
    }
    return n;
}

// The civil date of a day number (the Julian day of its noon), in the calendar
// dayNumber reads: Julian before 15 October 1582 (day number 2299161), Gregorian
// from then on (Meeus, Astronomical Algorithms, chapter 7).
TransitDate civilDate(double day) {
    const double z = std::floor(day);
    double a = z;
    if (z >= 2299161) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    TransitDate date;
    date.day = static_cast<int>(b - d - std::floor(30.6001 * e));
    date.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    date.year = static_cast<int>(date.month > 2 ? c - 4716 : c - 4715);
    return date;
}

bool isDate(const TransitDate& d) {
    return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.month, d.year) && d.year > -30000 &&
           d.year < 30000;
}

}  // namespace

TransitMoment transitMoment(const TransitClock& clock, double julianDayUT) {
    TransitMoment m;
    m.julianDay = julianDayUT;
    const double minutes =
        std::floor((julianDayUT + 0.5) * minutesPerDay + 0.5);  // since the Greenwich midnight of JD 0.5 before
    const double dayNumberValue = std::floor(minutes / minutesPerDay);
    const int greenwichMinutes = static_cast<int>(minutes - dayNumberValue * minutesPerDay);
    TransitDate date = civilDate(dayNumberValue);
    int offset = clock.zoneOffset;
    if (!clock.zone.empty()) {
        const ZoneOffset z = zoneOffsetAtGreenwich(clock.zone, date.day, date.month, date.year, greenwichMinutes);
        if (z.known) offset = z.offsetMinutes;
    }
    int local = greenwichMinutes - offset;
    double localDay = dayNumberValue;
    while (local < 0) {
        local += 1440;
        localDay -= 1;
    }
    while (local >= 1440) {
        local -= 1440;
        localDay += 1;
    }
    if (localDay != dayNumberValue) date = civilDate(localDay);
    m.day = date.day;
    m.month = date.month;
    m.year = date.year;
    m.localTime = local;
    m.zoneOffset = offset;
    return m;
}

double transitDayStart(const TransitClock& clock, const TransitDate& date) {
    int offset = clock.zoneOffset;
    if (!clock.zone.empty()) {
        const ZoneOffset z = zoneOffsetAt(clock.zone, date.day, date.month, date.year, 0);
        if (z.known) offset = z.offsetMinutes;
    }
    return dayNumber(date.day, date.month, date.year) - 0.5 + offset / minutesPerDay;
}

double transitLongitude(const TransitQuery& query, int body, double julianDayUT) {
    // Without a function of its own, the sky of the ephemeris the natal chart was
    // computed with, in its zodiac.
    const bool swiss = !query.ephemeris.longitude && query.natal.choices.ephemeris == Ephemeris::Swiss;
    const double tropical = query.ephemeris.longitude
                                ? query.ephemeris.longitude(query.ephemeris.context, body, julianDayUT)
                            : swiss ? swissTropicalLongitude(body, julianDayUT)
                                    : ownTheory(nullptr, body, julianDayUT);
    if (!isSidereal(query.natal.houseSystem)) return tropical;
    if (swiss) return reduced(tropical + swissSiderealCorrection(query.natal.houseSystem, julianDayUT));
    return reduced(tropical + siderealCorrection(julianCenturiesAt(julianDayUT), query.natal.houseSystem));
}

double transitNatalLongitude(const TransitQuery& query, int natalPoint) {
    if (natalPoint < 0 || natalPoint >= transitPointCount || natalPoint == transitCuspBase) return 0;
    return natalLongitudes(query.natal).point[natalPoint];
}

namespace {

// Why a query cannot be searched ("" when it can), and its period in Julian days.
std::string queryProblem(const TransitQuery& query, double& begin, double& end) {
    for (int b : query.bodies)
        if (!isTransitingBody(b))
            return "Lichaam " + std::to_string(b) +
                   " kan geen transit maken: kies de Zon, de Maan, Mercurius tot en met Pluto of de Maansknoop.";
    for (int p : query.natalPoints)
        if (p < 0 || p >= transitPointCount || p == transitCuspBase)
            return "Radixpunt " + std::to_string(p) + " bestaat niet: kies een punt van de horoscoop of een huisgrens.";
    for (double a : query.aspects)
        if (!(a >= 0 && a <= 180)) return "Een aspect is een hoek van 0 tot en met 180 graden; pas de aspecten aan.";
    if (!(query.orb > 0 && query.orb <= 30))
        return "De orb van een transit is groter dan 0 en ten hoogste 30 graden; pas de orb aan.";
    if (!isDate(query.from) || !isDate(query.to))
        return "De periode begint of eindigt op een datum die niet bestaat; verbeter de datum.";
    if (!query.clock.zone.empty()) {
        const ZoneOffset zone = zoneOffsetAt(query.clock.zone, query.from.day, query.from.month, query.from.year, 0);
        if (!zone.known && zone.problem != ZoneProblem::NoSuchDate) {
            const std::string why = zoneProblemText(zone, query.clock.zone);
            return why.empty() ? "De tijdzone " + query.clock.zone + " is onbekend; kies een andere plaats." : why;
        }
    }
    const TransitDate next = civilDate(dayNumber(query.to.day, query.to.month, query.to.year) + 1);  // the day after
    begin = transitDayStart(query.clock, query.from);
    end = transitDayStart(query.clock, next);
    if (!(end > begin)) return "De periode eindigt voor ze begint; kies een einddatum na de begindatum.";
    if (end - begin > transitLongestPeriodYears * 365.2425 + 1)
        return "De periode is langer dan " + std::to_string(transitLongestPeriodYears) +
               " jaar; kies een kortere periode.";
    return "";
}

}  // namespace

std::vector<Transit> scanTransits(const TransitQuery& query, double stepDays) {
    std::vector<Transit> found;
    double begin = 0, end = 0;
    if (!queryProblem(query, begin, end).empty() || !(stepDays > 0)) return found;
    const NatalLongitudes natal = natalLongitudes(query.natal);
    struct Target {
        int point;
        double aspect, longitude;
    };
    std::vector<Target> targets;
    for (int point : query.natalPoints)
        for (double aspect : query.aspects) {
            targets.push_back({point, aspect, reduced(natal.point[point] + aspect)});
            if (aspect != 0 && aspect != 180) targets.push_back({point, aspect, reduced(natal.point[point] - aspect)});
        }
    const int steps = static_cast<int>(std::ceil((end - begin) / stepDays));
    for (int body : query.bodies) {
        double t0 = begin;
        double l0 = transitLongitude(query, body, t0);
        for (int k = 1; k <= steps; ++k) {
            const double t1 = std::min(end, begin + k * stepDays);
            const double l1 = transitLongitude(query, body, t1);
            for (const Target& target : targets) {
                const double d0 = centred(l0 - target.longitude), d1 = centred(l1 - target.longitude);
                if ((d0 < 0) == (d1 < 0) || std::fabs(d0 - d1) > 90) continue;  // no change of side, or the far side
                double a = t0, b = t1, da = d0;
                while (b - a > 1e-6) {
                    const double m = 0.5 * (a + b);
                    const double dm = centred(transitLongitude(query, body, m) - target.longitude);
                    if ((dm < 0) == (da < 0)) {
                        a = m;
                        da = dm;
                    } else {
                        b = m;
                    }
                }
                Transit t;
                t.body = body;
                t.aspect = target.aspect;
                t.natalPoint = target.point;
                t.target = target.longitude;
                t.exact = transitMoment(query.clock, 0.5 * (a + b));
                t.retrograde = d1 < d0;
                t.orbFrom = t.orbTo = t.exact.julianDay;
                found.push_back(t);
            }
            t0 = t1;
            l0 = l1;
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Transit& a, const Transit& b) { return a.exact.julianDay < b.exact.julianDay; });
    return found;
}

TransitResult searchTransits(const TransitQuery& query) {
    TransitResult result;
    double begin = 0, end = 0;
    result.error = queryProblem(query, begin, end);
    if (!result.error.empty()) return result;
    result.begin = begin;
    result.end = end;

    const NatalLongitudes natal = natalLongitudes(query.natal);
    const auto inPeriod = [&](double t) { return t >= begin && t < end; };

    for (int body : query.bodies) {
        const BodyPace pace = paceOf(body);
        double margin = pace.margin + 2 * query.orb * (body == Moon ? 0.1 : body == Sun ? 1 : 10);
        for (int attempt = 0;; ++attempt) {
            const BodyPath path(query, body, begin - margin, end + margin);
            std::vector<Transit> found;
            bool complete = true;
            for (int point : query.natalPoints) {
                for (double aspect : query.aspects) {
                    const int sides = (aspect == 0 || aspect == 180) ? 1 : 2;
                    for (int side = 0; side < sides; ++side) {
                        const double target = reduced(natal.point[point] + (side == 0 ? aspect : -aspect));
                        const std::vector<Crossing> crossings = crossingsOf(path, target, begin, end);
                        // The passes of one loop: consecutive crossings in opposite directions.
                        std::size_t first = 0;
                        for (std::size_t k = 0; k < crossings.size(); ++k) {
                            if (k > 0 && crossings[k].retrograde == crossings[k - 1].retrograde) first = k;
                            if (!inPeriod(crossings[k].t)) continue;
                            std::size_t last = k;
                            while (last + 1 < crossings.size() &&
                                   crossings[last + 1].retrograde != crossings[last].retrograde)
                                ++last;
                            Transit t;
                            t.body = body;
                            t.aspect = aspect;
                            t.natalPoint = point;
                            t.target = target;
                            t.exact = transitMoment(query.clock, crossings[k].t);
                            t.retrograde = crossings[k].retrograde;
                            t.pass = static_cast<int>(k - first) + 1;
                            t.passes = static_cast<int>(last - first) + 1;
                            t.orbFrom = orbEdge(path, crossings[k], query.orb, false);
                            t.orbTo = orbEdge(path, crossings[k], query.orb, true);
                            if (std::isnan(t.orbFrom) || std::isnan(t.orbTo)) complete = false;
                            found.push_back(t);
                        }
                    }
                }
            }
            if (!complete && attempt < 6) {
                margin *= 3;
                continue;
            }
            result.transits.insert(result.transits.end(), found.begin(), found.end());

            if (query.stations && body >= Mercury && body <= Pluto) {
                const std::vector<PathPoint>& ps = path.points();
                for (std::size_t i = 1; i < ps.size(); ++i) {
                    if (!ps[i].station || !inPeriod(ps[i].t)) continue;
                    TransitStation s;
                    s.body = body;
                    s.moment = transitMoment(query.clock, ps[i].t);
                    s.longitude = reduced(ps[i].u);
                    s.retrograde = ps[i - 1].u < ps[i].u;  // it was moving forwards up to here
                    result.stations.push_back(s);
                }
            }
            if (query.ingresses) {
                for (int sign = 0; sign < 12; ++sign)
                    for (const Crossing& c : crossingsOf(path, 30.0 * sign, begin, end)) {
                        if (!inPeriod(c.t)) continue;
                        TransitIngress in;
                        in.body = body;
                        in.kind = TransitIngress::Kind::Sign;
                        in.entered = c.retrograde ? (sign + 11) % 12 : sign;
                        in.moment = transitMoment(query.clock, c.t);
                        in.retrograde = c.retrograde;
                        result.ingresses.push_back(in);
                    }
                for (int house = 1; house <= 12; ++house)
                    for (const Crossing& c : crossingsOf(path, natal.point[transitCusp(house)], begin, end)) {
                        if (!inPeriod(c.t)) continue;
                        TransitIngress in;
                        in.body = body;
                        in.kind = TransitIngress::Kind::House;
                        in.entered = c.retrograde ? (house + 10) % 12 + 1 : house;
                        in.moment = transitMoment(query.clock, c.t);
                        in.retrograde = c.retrograde;
                        result.ingresses.push_back(in);
                    }
            }
            break;
        }
        if (result.transits.size() + result.stations.size() + result.ingresses.size() > transitMostMoments) {
            const double begun = result.begin, ended = result.end;
            result = TransitResult{};
            result.begin = begun;
            result.end = ended;
            result.error = "De periode geeft meer dan " + std::to_string(transitMostMoments) +
                           " transits; kies een kortere periode, minder lichamen (de Maan maakt er een tiental per "
                           "dag) of minder aspecten.";
            return result;
        }
    }
    std::stable_sort(result.transits.begin(), result.transits.end(),
                     [](const Transit& a, const Transit& b) { return a.exact.julianDay < b.exact.julianDay; });
    std::stable_sort(
        result.stations.begin(), result.stations.end(),
        [](const TransitStation& a, const TransitStation& b) { return a.moment.julianDay < b.moment.julianDay; });
    std::stable_sort(
        result.ingresses.begin(), result.ingresses.end(),
        [](const TransitIngress& a, const TransitIngress& b) { return a.moment.julianDay < b.moment.julianDay; });
    return result;
}

}  // namespace velmaroon
