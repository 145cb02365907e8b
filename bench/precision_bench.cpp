// The engine computes in double; its long double build is kept beside it as the
// reference. This program runs both over many charts and return searches and
// counts every stored value on which they disagree:
//   - 100 000 birth moments spread evenly over the years 1600 to 2400, at any
//     latitude up to 89°59' and any longitude and zone, each computed in all nine
//     house systems in both zodiacs (1.8 million charts): every cusp, every point
//     and the retrograde mask;
//   - for each birth moment one solar return (from the birthday 1 to 80 years on,
//     every other one precessed) and one lunar return (from a start date up to 80
//     years on, every third one precessed): the date and clock minute stored in
//     the return chart, and how far the return moment moved;
//   - for each birth moment the direction arc of the true solar arc ("dag voor een
//     jaar") to a start date up to 80 years on: the arc as the timing list shows
//     it (two decimals) and the window of the aspects listed (hundredths).
// A disagreement is listed with the reference's value before rounding and its
// distance to the rounding boundary. The program fails (exit status 1) when a
// value differs whose exact value lies farther than 1e-9 from the boundary.
//
//   build/bench/bench_precision_bench [birth moments]
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/chart.h"
#include "engine/return_search.h"
#include "engine/sun_moon.h"
#include "timing/calendar_date.h"
#include "timing/directions.h"
#include "engine/chart_record.h"

namespace {

using namespace velmaroon;

constexpr int storedValueCount = 12 + pointCount + 1;  // cusps 1..12, the points, the mask

// The stored values of a chart in one row: cusps 1..12, points 0..19, the mask.
void storedValues(const ChartRecord& chart, std::int32_t (&out)[storedValueCount]) {
    for (int k = 1; k <= 12; ++k) out[k - 1] = chart.cusps[k];
    for (int j = 0; j < pointCount; ++j) out[12 + j] = chart.points[j];
    out[12 + pointCount] = chart.retrogradeMask;
}

std::string valueName(int index) {
    static const char* points[pointCount] = {"Sun",        "Moon",      "Mercury", "Venus",   "Mars",
                                             "Jupiter",    "Saturn",    "Uranus",  "Neptune", "Pluto",
                                             "Persephone", "Hermes",    "Demeter", "Node",    "Ascendant",
                                             "MC",         "EastPoint", "Vertex",  "Pars",    "MeanNode"};
    if (index < 12) return "cusp " + std::to_string(index + 1);
    if (index < 12 + pointCount) return points[index - 12];
    return "retrograde mask";
}

// Birth data number i of n: the days from 1 January 1600 to 31 December 2400
// divided evenly, the rest drawn from a fixed sequence.
struct Birth {
    int day, month, year, localTime, latitude, longitude, zoneOffset;
};

std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

Birth birthNumber(long i, long n) {
    const double first = dayNumber(1, 1, 1600), last = dayNumber(31, 12, 2400);
    ChartRecord date;
    calendarDate(first + std::floor((last - first) * static_cast<double>(i) / static_cast<double>(n)), date);
    const std::uint64_t r = mix(static_cast<std::uint64_t>(i));
    Birth b;
    b.day = date.day;
    b.month = date.month;
    b.year = date.year;
    b.localTime = static_cast<int>(r % 1440);
    b.latitude = static_cast<int>((r >> 11) % 10799) - 5399;       // 89°59' S .. 89°59' N
    b.longitude = static_cast<int>((r >> 25) % 21601) - 10800;     // 180° E .. 180° W
    b.zoneOffset = 15 * (static_cast<int>((r >> 40) % 105) - 56);  // -14:00 .. +12:00
    return b;
}

ChartRecord chartOf(const Birth& b, int houseWord) {
    ChartRecord c;
    c.day = static_cast<std::int16_t>(b.day);
    c.month = static_cast<std::int16_t>(b.month);
    c.year = static_cast<std::int16_t>(b.year);
    c.localTime = static_cast<std::int16_t>(b.localTime);
    c.latitude = static_cast<std::int16_t>(b.latitude);
    c.longitude = static_cast<std::int16_t>(b.longitude);
    c.zoneOffset = static_cast<std::int16_t>(b.zoneOffset);
    c.houseSystem = houseWord;
    return c;
}

// The date and clock minute that a return chart stores for the moment p - 1 + f,
// the way the return commands store them, with the minute before truncation.
struct StoredMoment {
    int day = 0, month = 0, year = 0, minute = 0;
    long double exactMinute = 0;  // before truncation
    long double julianDate = 0;   // p - 1 + f
};

template <class Real>
StoredMoment storedMoment(Real f, Real p, int zoneOffset) {
    StoredMoment m;
    Real minutes = f * 1440 - zoneOffset;
    Real date = p - Real(0.5);
    const Real days = std::floor(minutes / 1440);
    minutes -= days * 1440;
    date += days;
    if (minutes >= 1440) minutes = 0, date += 1;
    if (minutes < 0) minutes = 0;
    ChartRecord c;
    calendarDate(static_cast<double>(date), c);  // a whole day number, exact in double
    m.day = c.day;
    m.month = c.month;
    m.year = c.year;
    m.minute = static_cast<int>(minutes);
    m.exactMinute = minutes;
    m.julianDate = static_cast<long double>(p) - 1 + static_cast<long double>(f);
    return m;
}

struct ReturnPair {
    StoredMoment fast, reference;
};

ReturnPair solarReturnOf(const Birth& b, long i, double tFast, long double tReference) {
    const int years = 1 + static_cast<int>(mix(i + 7) % 80);
    const bool precessed = i % 2 == 1;
    double pFast = dayNumber(b.day, b.month, b.year + years) + 0.5;
    long double pReference = generic::dayNumber<long double>(b.day, b.month, b.year + years) + 0.5L;
    const double fFast = generic::solarReturnSearch(tFast, pFast, precessed);
    const long double fReference = generic::solarReturnSearch(tReference, pReference, precessed);
    return {storedMoment(fFast, pFast, b.zoneOffset), storedMoment(fReference, pReference, b.zoneOffset)};
}

ReturnPair lunarReturnOf(const Birth& b, long i, double tFast, long double tReference) {
    const int days = static_cast<int>(mix(i + 11) % (80 * 365));
    const bool precessed = i % 3 == 0;
    double pFast = dayNumber(b.day, b.month, b.year) + days;
    long double pReference = generic::dayNumber<long double>(b.day, b.month, b.year) + days;
    const double fFast = generic::lunarReturnSearch(tFast, pFast, precessed);
    const long double fReference = generic::lunarReturnSearch(tReference, pReference, precessed);
    return {storedMoment(fFast, pFast, b.zoneOffset), storedMoment(fReference, pReference, b.zoneOffset)};
}

// The true solar arc as directionArc computes it, in long double: the arc and
// the window of the aspects within a year of direction.
struct ArcPair {
    double fastArc;
    int fastWindow;
    long double referenceArc, referenceIncrease;
    int referenceWindow;
};

long double forwardMotion(long double a, long double b) {
    const long double d = a - b;
    return d < 0 ? d + 360 : d;
}

ArcPair solarArcOf(const Birth& b, long i) {
    ChartRecord start;
    calendarDate(dayNumber(b.day, b.month, b.year) + static_cast<double>(mix(i + 13) % (80 * 365)), start);
    const DirectionArc fast = directionArc(b.day, b.month, b.year, start.day, start.month, start.year, DayForAYear);
    const long double s = generic::dayNumber<long double>(start.day, start.month, start.year) + 0.5L;
    const long double birth = generic::dayNumber<long double>(b.day, b.month, b.year) + 0.5L;
    const long double years = (s - birth) / 365.25L;
    const long double natal = generic::sunLongitude(generic::julianCenturiesAt(birth));
    const long double progressed = generic::sunLongitude(generic::julianCenturiesAt(birth + years));
    const long double nextYear = generic::sunLongitude(generic::julianCenturiesAt(birth + (s + 365 - birth) / 365.25L));
    ArcPair p;
    p.fastArc = fast.arc;
    p.fastWindow = fast.window;
    p.referenceArc = forwardMotion(progressed, natal);
    p.referenceIncrease = forwardMotion(nextYear, progressed);
    p.referenceWindow = static_cast<int>(p.referenceIncrease * 100 + 0.5L);
    return p;
}

// The arc as the timing list shows it.
std::string twoDecimals(long double arc) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2Lf", arc);
    return text;
}

bool sameStored(const StoredMoment& a, const StoredMoment& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year && a.minute == b.minute;
}

struct ChartDifference {
    long birth;
    int houseWord;
    int value;  // index into the stored values
    std::int32_t fast, reference;
};

struct ReturnDifference {
    long birth;
    const char* kind;
    ReturnPair pair;
};

struct ArcDifference {
    long birth;
    ArcPair pair;
};

struct Totals {
    long charts = 0, values = 0, returns = 0, arcs = 0;
    std::vector<ArcDifference> arcDifferences;
    long double largestShiftDays = 0;
    std::vector<ChartDifference> chartDifferences;
    std::vector<ReturnDifference> returnDifferences;
};

void compareRange(long from, long to, long n, Totals& totals) {
    for (long i = from; i < to; ++i) {
        const Birth b = birthNumber(i, n);
        double tFast = 0;
        long double tReference = 0;
        for (int zodiac = 0; zodiac < 2; ++zodiac) {
            for (int system = 0; system < houseSystemCount; ++system) {
                const int word = system | (zodiac ? 0x100 : 0);
                ChartRecord fast = chartOf(b, word), reference = chartOf(b, word);
                tFast = generic::computeChart<double>(fast).julianCenturies;
                tReference = generic::computeChart<long double>(reference).julianCenturies;
                std::int32_t a[storedValueCount], r[storedValueCount];
                storedValues(fast, a);
                storedValues(reference, r);
                for (int k = 0; k < storedValueCount; ++k)
                    if (a[k] != r[k]) totals.chartDifferences.push_back({i, word, k, a[k], r[k]});
                ++totals.charts;
                totals.values += storedValueCount;
            }
        }
        const ReturnPair pairs[2] = {solarReturnOf(b, i, tFast, tReference), lunarReturnOf(b, i, tFast, tReference)};
        for (int k = 0; k < 2; ++k) {
            const ReturnPair& p = pairs[k];
            if (!sameStored(p.fast, p.reference))
                totals.returnDifferences.push_back({i, k == 0 ? "solar return" : "lunar return", p});
            totals.largestShiftDays =
                std::max(totals.largestShiftDays, std::fabs(p.fast.julianDate - p.reference.julianDate));
            ++totals.returns;
        }
        const ArcPair arc = solarArcOf(b, i);
        if (twoDecimals(arc.fastArc) != twoDecimals(arc.referenceArc) || arc.fastWindow != arc.referenceWindow)
            totals.arcDifferences.push_back({i, arc});
        ++totals.arcs;
    }
}

// Distance of a value from the nearest whole number, the truncation boundary of
// the stored form (degrees·100 + 0.5 and minutes alike).
long double boundaryDistance(long double v) { return std::fabs(v - std::round(v)); }

// The reference's value before rounding for one stored value of one chart, found
// by listing every rounding both builds make and taking the first one whose
// result differs. Degrees from the boundary, or not-a-number when the builds
// took different paths.
long double referenceDistanceOf(const ChartDifference& d, long n, long double& unrounded) {
    generic::RoundingTrace<double> fastTrace;
    generic::RoundingTrace<long double> referenceTrace;
    ChartRecord fast = chartOf(birthNumber(d.birth, n), d.houseWord), reference = fast;
    generic::roundingTrace<double> = &fastTrace;
    generic::roundingTrace<long double> = &referenceTrace;
    generic::computeChart<double>(fast);
    generic::computeChart<long double>(reference);
    generic::roundingTrace<double> = nullptr;
    generic::roundingTrace<long double> = nullptr;
    // The rounding that gave exactly these two values; failing that (a value
    // derived from another stored one) the first rounding that differs.
    const int count = std::min(fastTrace.count, referenceTrace.count);
    int first = -1;
    for (int k = 0; k < count; ++k) {
        const long double a = fastTrace.value[k], r = referenceTrace.value[k];
        const auto storedA = static_cast<std::int64_t>(std::trunc(a));
        const auto storedR = static_cast<std::int64_t>(std::trunc(r));
        if (storedA == storedR) continue;
        if (first < 0) first = k;
        if (storedA == d.fast && storedR == d.reference) {
            first = k;
            break;
        }
    }
    if (first >= 0) {
        const long double r = referenceTrace.value[first];
        unrounded = (r - 0.5L) / 100;
        return boundaryDistance(r) / 100;
    }
    unrounded = std::numeric_limits<long double>::quiet_NaN();
    return std::numeric_limits<long double>::quiet_NaN();
}

}  // namespace

int main(int argc, char** argv) {
    const long n = argc > 1 ? std::max(1L, std::atol(argv[1])) : 100000;
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<Totals> parts(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] { compareRange(n * t / threads, n * (t + 1) / threads, n, parts[t]); });
    for (std::thread& w : workers) w.join();

    Totals all;
    for (const Totals& p : parts) {
        all.charts += p.charts;
        all.values += p.values;
        all.returns += p.returns;
        all.arcs += p.arcs;
        all.arcDifferences.insert(all.arcDifferences.end(), p.arcDifferences.begin(), p.arcDifferences.end());
        all.largestShiftDays = std::max(all.largestShiftDays, p.largestShiftDays);
        all.chartDifferences.insert(all.chartDifferences.end(), p.chartDifferences.begin(), p.chartDifferences.end());
        all.returnDifferences.insert(all.returnDifferences.end(), p.returnDifferences.begin(),
                                     p.returnDifferences.end());
    }

    constexpr long double boundaryMargin = 1e-9L;
    int beyondMargin = 0;
    std::printf("double engine against its long double reference, %ld birth moments 1600-2400\n", n);
    std::printf("%ld charts (9 house systems, tropical and sidereal), %ld stored values: %zu differ\n", all.charts,
                all.values, all.chartDifferences.size());
    for (const ChartDifference& d : all.chartDifferences) {
        const Birth b = birthNumber(d.birth, n);
        long double unrounded = 0;
        const long double distance = referenceDistanceOf(d, n, unrounded);
        const bool near = distance <= boundaryMargin;
        if (!near) ++beyondMargin;
        std::printf(
            "  %d-%02d-%04d %04d lat %d lon %d zone %d, house word %#x, %s: double %d, long double %d "
            "(exact %.12Lf, %.3Le from the boundary)%s\n",
            b.day, b.month, b.year, b.localTime, b.latitude, b.longitude, b.zoneOffset, d.houseWord,
            valueName(d.value).c_str(), d.fast, d.reference, unrounded, distance, near ? "" : "  <- not at a boundary");
    }
    std::printf(
        "%ld return searches (solar and lunar): %zu stored moments differ; the largest shift of a "
        "return moment is %.3Lf ms\n",
        all.returns, all.returnDifferences.size(), all.largestShiftDays * 86400000);
    for (const ReturnDifference& d : all.returnDifferences) {
        const Birth b = birthNumber(d.birth, n);
        const long double distance = boundaryDistance(d.pair.reference.exactMinute);
        // A minute is 1/1440 of a day; the margin is taken in days.
        const bool near = distance / 1440 <= boundaryMargin;
        if (!near) ++beyondMargin;
        std::printf(
            "  %s of %d-%02d-%04d: double %d-%02d-%04d minute %d, long double %d-%02d-%04d minute %d "
            "(exact minute %.9Lf)%s\n",
            d.kind, b.day, b.month, b.year, d.pair.fast.day, d.pair.fast.month, d.pair.fast.year, d.pair.fast.minute,
            d.pair.reference.day, d.pair.reference.month, d.pair.reference.year, d.pair.reference.minute,
            d.pair.reference.exactMinute, near ? "" : "  <- not at a boundary");
    }
    std::printf("%ld true solar arcs: %zu differ in the arc shown or in the window\n", all.arcs,
                all.arcDifferences.size());
    for (const ArcDifference& d : all.arcDifferences) {
        const Birth b = birthNumber(d.birth, n);
        // Both are roundings half up: of the arc in hundredths and of the yearly increase.
        const long double arcDistance = boundaryDistance(d.pair.referenceArc * 100 + 0.5L) / 100;
        const long double windowDistance = boundaryDistance(d.pair.referenceIncrease * 100 + 0.5L) / 100;
        const bool near = std::min(arcDistance, windowDistance) <= boundaryMargin;
        if (!near) ++beyondMargin;
        std::printf("  born %d-%02d-%04d: double %s / %d, long double %s / %d (exact arc %.12Lf, increase %.12Lf)%s\n",
                    b.day, b.month, b.year, twoDecimals(d.pair.fastArc).c_str(), d.pair.fastWindow,
                    twoDecimals(d.pair.referenceArc).c_str(), d.pair.referenceWindow, d.pair.referenceArc,
                    d.pair.referenceIncrease, near ? "" : "  <- not at a boundary");
    }
    std::printf("differences not explained by a rounding boundary within 1e-9: %d\n", beyondMargin);
    return beyondMargin == 0 ? 0 : 1;
}
