#include "engine/sun_moon.h"

#include <cmath>
#include <initializer_list>

#include "engine/angles.h"

namespace velmaroon {

namespace {

constexpr long double daysPerCentury = 36525.0L;

long double sinDeg(long double degrees) { return std::sin(degrees * radiansPerDegree); }
long double cosDeg(long double degrees) { return std::cos(degrees * radiansPerDegree); }

// Mean arguments are kept as the remainder by 360; the sign does not matter to
// the sines that read them.
long double rem360(long double degrees) { return std::fmod(degrees, 360.0L); }

// Into [0, 360), with no result of exactly 360 for a tiny negative input.
long double reduce360(long double degrees) {
    long double r = std::fmod(degrees, 360.0L);
    if (r < 0) r += 360.0L;
    if (r >= 360.0L) r = 0;
    return r;
}

// Mean longitude of the lunar node, degrees (0.05295392° a day).
long double meanNode(long double T) {
    return rem360(259.1833L - 0.05295392L * (daysPerCentury * T) + 0.002078L * T * T + 0.000002L * T * T * T);
}
// Mean longitude of the Sun, degrees.
long double sunMeanLongitude(long double T) { return rem360(279.69668L + 36000.7689L * T + 0.0003025L * T * T); }
// Mean anomaly of the Sun, degrees.
long double sunMeanAnomaly(long double T) { return rem360(358.47584L + 35999.04975L * T - 0.00015L * T * T); }
// Mean elongation of the Moon from the Sun, degrees.
long double moonMeanElongation(long double T) { return rem360(350.737486L + 445267.114L * T - 0.001436L * T * T); }

// Nutation in longitude, arc seconds.
long double nutation(long double T, long double node, long double sunMean) {
    return -(17.2327L + 0.01737L * T) * sinDeg(node) - 1.273L * sinDeg(2 * sunMean);
}

// One periodic perturbation of the Sun: coefficient (arc seconds) times the
// cosine of (planet multiple · planet argument + anomaly multiple · M' + phase).
struct SolarTerm {
    long double coefficient;  // arc seconds
    int planetMultiple;
    int anomalyMultiple;      // of the corrected solar anomaly M'
    long double phase;        // degrees
};

constexpr SolarTerm venusTerms[] = {
    {4.838L, 1, 0, 90.0L},   {5.526L, 2, 0, 90.12L},  {2.497L, 2, -1, 257.75L}, {1.559L, 3, -1, 77.96L},
    {1.024L, 3, -2, 50.85L}, {0.666L, 3, 0, 270.41L}, {0.21L, 4, 0, 89.8L},     {0.154L, 5, -3, 34.1L},
    {0.152L, 4, -2, 227.4L}, {0.144L, 4, -1, 79.0L},
};
constexpr SolarTerm marsTerms[] = {
    {2.043L, 2, 0, 89.76L},  {1.77L, 2, -1, 306.27L}, {0.585L, 4, -2, 185.82L},
    {0.5L, 4, -1, 317.7L},   {0.425L, 3, -1, 317.7L}, {0.204L, 5, -2, 185.5L},
};
constexpr SolarTerm jupiterTerms[] = {
    {7.208L, 1, 0, 91.09L}, {2.731L, 2, 0, 270.25L}, {2.6L, 1, -1, 174.77L},
    {1.61L, 2, -1, 292.6L}, {0.556L, 3, -1, 177.31L},
};
constexpr SolarTerm saturnTerms[] = {
    {0.419L, 1, 0, 90.34L},
    {0.32L, 1, -1, 259.22L},
};

template <int N>
long double perturbation(const SolarTerm (&terms)[N], long double planet, long double anomaly) {
    long double sum = 0;
    for (const SolarTerm& term : terms)
        sum += term.coefficient * cosDeg(term.planetMultiple * planet + term.anomalyMultiple * anomaly + term.phase);
    return sum;
}

// One periodic term of the lunar longitude: coefficient (arc seconds) times the
// sine of a combination of the Moon's anomaly l, the Sun's anomaly M, the
// elongation D and the argument of latitude F.
struct LunarTerm {
    long double coefficient;  // arc seconds
    signed char l, m, d, f;
};

constexpr LunarTerm lunarTerms[] = {
    {+22639.55L, 1, 0, 0, 0},  {-4586.47L, 1, 0, -2, 0},  {+2369.912L, 0, 0, 2, 0},
    {+769.02L, 2, 0, 0, 0},    {-668.15L, 0, 1, 0, 0},    {-411.61L, 0, 0, 0, 2},
    {-211.66L, 2, 0, -2, 0},   {-205.96L, 1, 1, -2, 0},   {+191.95L, 1, 0, 2, 0},
    {-165.15L, 0, 1, -2, 0},   {+147.69L, 1, -1, 0, 0},   {-125.15L, 0, 0, 1, 0},
    {-109.67L, 1, 1, 0, 0},    {-55.17L, 0, 0, -2, 2},    {-45.099L, 1, 0, 0, 2},
    {+39.53L, 1, 0, 0, -2},    {-38.43L, 1, 0, -4, 0},    {+36.12L, 3, 0, 0, 0},
    {-30.77L, 2, 0, -4, 0},    {+28.48L, 1, -1, -2, 0},   {-24.42L, 0, 1, 2, 0},
    {+18.61L, 1, 0, -1, 0},    {+18.02L, 0, 1, 1, 0},     {+14.58L, 1, -1, 2, 0},
    {+14.39L, 2, 0, 2, 0},     {+13.9L, 0, 0, 4, 0},      {-13.19L, 3, 0, -2, 0},
    {+9.7L, 2, -1, 0, 0},      {+9.37L, 1, 0, -2, -2},    {-8.63L, 2, 1, -2, 0},
    {-8.47L, 1, 0, 1, 0},      {-8.096L, 0, 2, -2, 0},    {-7.65L, 2, 1, 0, 0},
    {-7.49L, 0, 2, 0, 0},      {-7.41L, 1, 2, -2, 0},     {-6.38L, 1, 0, 2, -2},
    {-5.74L, 0, 0, 2, 2},      {-4.39L, 1, 1, -4, 0},     {-3.99L, 2, 0, 0, 2},
    {+3.22L, 1, 0, -3, 0},     {-2.92L, 1, 1, 2, 0},      {-2.74L, 2, 1, -4, 0},
    {+2.58L, 1, -2, 0, 0},     {+2.53L, 1, -2, -2, 0},    {-2.49L, 2, -1, -2, 0},
    {-2.15L, 0, 1, -2, 2},     {+1.98L, 1, 0, -4, 0},     {+1.94L, 4, 0, 0, 0},
    {-1.88L, 0, 1, -4, 0},     {+1.75L, 2, 0, -1, 0},     {-1.44L, 0, 1, 2, -2},
    {-1.298L, 2, 0, 0, -2},    {+1.27L, 1, 1, 1, 0},      {+1.23L, 2, 0, -3, 0},
    {-1.19L, 3, 0, -4, 0},     {+1.18L, 2, -1, 2, 0},     {-1.17L, 1, 2, 0, 0},
    {-1.09L, 1, -1, -1, 0},    {+1.06L, 3, 0, 2, 0},      {-0.99L, 1, 0, 2, 2},
    {-0.95L, 4, 0, -2, 0},     {+0.76L, 1, -2, 2, 0},     {+0.68L, 3, -1, 0, 0},
    {+0.64L, 1, 0, -4, 0},     {-0.59L, 2, 0, 1, 0},      {+0.58L, 0, 0, -1, 2},
    {-0.57L, 2, 0, -6, 0},     {+0.56L, 0, 1, -1, 0},     {+0.557L, 2, 0, -2, 2},
    {-0.55L, 3, 1, 0, 0},      {+0.538L, 2, 0, -2, -2},
};
static_assert(sizeof lunarTerms / sizeof lunarTerms[0] == 71, "the lunar series has 71 terms");

// The cosine and sine of an angle.
struct UnitTurn {
    long double cos = 1, sin = 0;
    UnitTurn operator*(const UnitTurn& o) const { return {cos * o.cos - sin * o.sin, sin * o.cos + cos * o.sin}; }
};

// Cosine and sine of k times an angle in degrees, for k = -6..6 (the largest
// multiple in the lunar series).
class Multiples {
public:
    static constexpr int most = 6;
    explicit Multiples(long double degrees) {
        const long double r = degrees * radiansPerDegree;
        const UnitTurn once{std::cos(r), std::sin(r)};
        turns_[most] = UnitTurn{};
        for (int k = 1; k <= most; ++k) {
            turns_[most + k] = turns_[most + k - 1] * once;
            turns_[most - k] = UnitTurn{turns_[most + k].cos, -turns_[most + k].sin};
        }
    }
    const UnitTurn& operator[](int k) const { return turns_[most + k]; }

private:
    UnitTurn turns_[2 * most + 1];
};

constexpr bool multiplesFit() {
    for (const LunarTerm& t : lunarTerms)
        for (int k : {t.l, t.m, t.d, t.f})
            if (k < -Multiples::most || k > Multiples::most) return false;
    return true;
}
static_assert(multiplesFit(), "every multiple of the lunar series lies in -6..6");

}  // namespace

long double sunLongitude(long double T) {
    const long double T2 = T * T;
    const long double node = meanNode(T);
    const long double L = sunMeanLongitude(T);
    const long double M = sunMeanAnomaly(T);
    const long double e = 0.01675104L - 0.0000418L * T - 0.000000126L * T2;
    const long double D = moonMeanElongation(T);
    const long double moonAnomaly = rem360(296.1046083L + 477198.849L * T + 0.00919167L * T2);
    const long double venus = rem360(63.07037L + 22518.44298L * T);
    const long double mars = rem360(165.94905L + 16859.0697L * T);
    const long double jupiter = rem360(221.64742L + 32964.4669L * T);
    const long double saturn = rem360(193.1323L + 34777.259L * T);

    // Long-period terms, arc seconds; they also correct the anomaly.
    const long double longPeriod = 6.4L * sinDeg(231.19L + 20.2L * T) +
                                   (1.882L - 0.016L * T) * sinDeg(57.24L + 150.27L * T) +
                                   0.266L * sinDeg(31.8L + 119.0L * T) + 0.202L * sinDeg(315.6L + 893.3L * T);
    const long double anomaly = M + longPeriod / 3600.0L;

    // Equation of the centre: one step of Kepler's equation, then the true anomaly.
    const long double meanRad = M * radiansPerDegree;
    const long double eccentric = meanRad + e * std::sin(meanRad);
    const long double trueAnomaly =
        2.0L * std::atan(std::sqrt((1.0L + e) / (1.0L - e)) * std::tan(eccentric / 2.0L)) / radiansPerDegree;
    const long double geometric = rem360(L + trueAnomaly - M);

    const long double perturbations = perturbation(venusTerms, venus, anomaly) +
                                      perturbation(marsTerms, mars, anomaly) +
                                      perturbation(jupiterTerms, jupiter, anomaly) +
                                      perturbation(saturnTerms, saturn, anomaly) + 6.454L * sinDeg(D) +
                                      0.424L * sinDeg(D - moonAnomaly);
    const long double apparent =
        rem360(geometric + longPeriod / 3600.0L + (perturbations + nutation(T, node, L)) / 3600.0L);
    const long double aberration = (20.47L + 0.342L * cosDeg(anomaly)) / 3600.0L;
    return reduce360(apparent - aberration);
}

long double moonLongitude(long double T) {
    const long double T2 = T * T;
    const long double T3 = T2 * T;
    const long double days = daysPerCentury * T;
    const long double meanLongitude = rem360(270.434164L + 13.1763965L * days - 0.001133L * T2 + 0.0000019L * T3);
    const long double perigee = rem360(334.32956L + 0.11140408L * days + 0.010325L * T2 - 0.000012L * T3);
    const long double node = meanNode(T);
    const long double D = moonMeanElongation(T);
    const long double M = sunMeanAnomaly(T);
    const long double L = sunMeanLongitude(T);

    // Additive corrections of the arguments, arc seconds.
    const long double s1 = sinDeg(51.2L + 20.2L * T);
    const long double G = 14.27L * sinDeg(193.4404L - 132.87L * T - 0.0091731L * T2);
    const long double sNode = sinDeg(node);
    const long double s5 = sinDeg(node + 275.05L - 2.3L * T);

    const long double longitude = meanLongitude + (0.84L * s1 + G + 7.261L * sNode) / 3600.0L;
    const long double l = meanLongitude - perigee + (2.94L * s1 + G + 9.337L * sNode) / 3600.0L;
    const long double elongation = D + (7.24L * s1 + G + 7.261L * sNode) / 3600.0L;
    const long double sunAnomaly = M - 6.4L * s1 / 3600.0L;
    const long double F = meanLongitude - node + (0.21L * s1 + G - 88.699L * sNode - 15.58L * s5) / 3600.0L;

    // Every argument is a sum of small multiples of four angles: the sines and
    // cosines of the multiples come from those of the angles by the addition
    // theorem, so the 71 terms cost eight trigonometric evaluations, not 71.
    const Multiples ofL(l), ofM(sunAnomaly), ofD(elongation), ofF(F);
    long double sum = 0;
    for (const LunarTerm& term : lunarTerms) {
        const UnitTurn a = ofL[term.l] * ofM[term.m];
        const UnitTurn b = ofD[term.d] * ofF[term.f];
        sum += term.coefficient * (a.sin * b.cos + a.cos * b.sin);
    }

    return reduce360(longitude + sum / 3600.0L + nutation(T, node, L) / 3600.0L);
}

long double precessionOffset(long double T) {
    const long double twiceSun = (259205536.0L * T + 2013816.0L) / 3600.0L;
    const long double node = std::fmod((933060.0L - 6962911.0L * T + 7.5L * T * T) / 3600.0L, 360.0L);
    return (84038.27L + (5025.64L + 1.11L * T) * T - 17.23L * sinDeg(node) - 1.27L * sinDeg(twiceSun)) / 3600.0L;
}

}  // namespace velmaroon
