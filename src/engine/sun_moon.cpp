#include "engine/sun_moon.h"

#include <cmath>
#include <initializer_list>

#include "engine/angles.h"

namespace velmaroon {

namespace generic {

namespace {

template <class Real>
constexpr Real daysPerCentury = 36525.0L;

template <class Real>
Real sinDeg(Real degrees) {
    return std::sin(degrees * radiansPerDegree<Real>);
}
template <class Real>
Real cosDeg(Real degrees) {
    return std::cos(degrees * radiansPerDegree<Real>);
}

// Mean arguments are kept as the remainder by 360; the sign does not matter to
// the sines that read them.
template <class Real>
Real rem360(Real degrees) {
    return remainder360(degrees);
}

// Into [0, 360), with no result of exactly 360 for a tiny negative input.
template <class Real>
Real reduce360(Real degrees) {
    Real r = remainder360(degrees);
    if (r < 0) r += 360;
    if (r >= 360) r = 0;
    return r;
}

// Mean longitude of the lunar node, degrees (0.05295392° a day).
template <class Real>
Real meanNode(Real T) {
    return rem360(Real(259.1833L) - Real(0.05295392L) * (daysPerCentury<Real> * T) + Real(0.002078L) * T * T +
                  Real(0.000002L) * T * T * T);
}
// Mean longitude of the Sun, degrees.
template <class Real>
Real sunMeanLongitude(Real T) {
    return rem360(Real(279.69668L) + Real(36000.7689L) * T + Real(0.0003025L) * T * T);
}
// Mean anomaly of the Sun, degrees.
template <class Real>
Real sunMeanAnomaly(Real T) {
    return rem360(Real(358.47584L) + Real(35999.04975L) * T - Real(0.00015L) * T * T);
}
// Mean elongation of the Moon from the Sun, degrees.
template <class Real>
Real moonMeanElongation(Real T) {
    return rem360(Real(350.737486L) + Real(445267.114L) * T - Real(0.001436L) * T * T);
}

// Nutation in longitude, arc seconds.
template <class Real>
Real nutation(Real T, Real node, Real sunMean) {
    return -(Real(17.2327L) + Real(0.01737L) * T) * sinDeg(node) - Real(1.273L) * sinDeg(2 * sunMean);
}

// One periodic perturbation of the Sun: coefficient (arc seconds) times the
// cosine of (planet multiple · planet argument + anomaly multiple · M' + phase).
template <class Real>
struct SolarTerm {
    Real coefficient;  // arc seconds
    int planetMultiple;
    int anomalyMultiple;  // of the corrected solar anomaly M'
    Real phase;           // degrees
};

template <class Real>
constexpr SolarTerm<Real> venusTerms[] = {
    {4.838L, 1, 0, 90.0L},   {5.526L, 2, 0, 90.12L},  {2.497L, 2, -1, 257.75L}, {1.559L, 3, -1, 77.96L},
    {1.024L, 3, -2, 50.85L}, {0.666L, 3, 0, 270.41L}, {0.21L, 4, 0, 89.8L},     {0.154L, 5, -3, 34.1L},
    {0.152L, 4, -2, 227.4L}, {0.144L, 4, -1, 79.0L},
};
template <class Real>
constexpr SolarTerm<Real> marsTerms[] = {
    {2.043L, 2, 0, 89.76L}, {1.77L, 2, -1, 306.27L}, {0.585L, 4, -2, 185.82L},
    {0.5L, 4, -1, 317.7L},  {0.425L, 3, -1, 317.7L}, {0.204L, 5, -2, 185.5L},
};
template <class Real>
constexpr SolarTerm<Real> jupiterTerms[] = {
    {7.208L, 1, 0, 91.09L}, {2.731L, 2, 0, 270.25L},  {2.6L, 1, -1, 174.77L},
    {1.61L, 2, -1, 292.6L}, {0.556L, 3, -1, 177.31L},
};
template <class Real>
constexpr SolarTerm<Real> saturnTerms[] = {
    {0.419L, 1, 0, 90.34L},
    {0.32L, 1, -1, 259.22L},
};

template <class Real, int N>
Real perturbation(const SolarTerm<Real> (&terms)[N], Real planet, Real anomaly) {
    Real sum = 0;
    for (const SolarTerm<Real>& term : terms)
        sum += term.coefficient * cosDeg(term.planetMultiple * planet + term.anomalyMultiple * anomaly + term.phase);
    return sum;
}

// One periodic term of the lunar longitude: coefficient (arc seconds) times the
// sine of a combination of the Moon's anomaly l, the Sun's anomaly M, the
// elongation D and the argument of latitude F.
template <class Real>
struct LunarTerm {
    Real coefficient;  // arc seconds
    signed char l, m, d, f;
};

template <class Real>
constexpr LunarTerm<Real> lunarTerms[] = {
    {+22639.55L, 1, 0, 0, 0}, {-4586.47L, 1, 0, -2, 0}, {+2369.912L, 0, 0, 2, 0}, {+769.02L, 2, 0, 0, 0},
    {-668.15L, 0, 1, 0, 0},   {-411.61L, 0, 0, 0, 2},   {-211.66L, 2, 0, -2, 0},  {-205.96L, 1, 1, -2, 0},
    {+191.95L, 1, 0, 2, 0},   {-165.15L, 0, 1, -2, 0},  {+147.69L, 1, -1, 0, 0},  {-125.15L, 0, 0, 1, 0},
    {-109.67L, 1, 1, 0, 0},   {-55.17L, 0, 0, -2, 2},   {-45.099L, 1, 0, 0, 2},   {+39.53L, 1, 0, 0, -2},
    {-38.43L, 1, 0, -4, 0},   {+36.12L, 3, 0, 0, 0},    {-30.77L, 2, 0, -4, 0},   {+28.48L, 1, -1, -2, 0},
    {-24.42L, 0, 1, 2, 0},    {+18.61L, 1, 0, -1, 0},   {+18.02L, 0, 1, 1, 0},    {+14.58L, 1, -1, 2, 0},
    {+14.39L, 2, 0, 2, 0},    {+13.9L, 0, 0, 4, 0},     {-13.19L, 3, 0, -2, 0},   {+9.7L, 2, -1, 0, 0},
    {+9.37L, 1, 0, -2, -2},   {-8.63L, 2, 1, -2, 0},    {-8.47L, 1, 0, 1, 0},     {-8.096L, 0, 2, -2, 0},
    {-7.65L, 2, 1, 0, 0},     {-7.49L, 0, 2, 0, 0},     {-7.41L, 1, 2, -2, 0},    {-6.38L, 1, 0, 2, -2},
    {-5.74L, 0, 0, 2, 2},     {-4.39L, 1, 1, -4, 0},    {-3.99L, 2, 0, 0, 2},     {+3.22L, 1, 0, -3, 0},
    {-2.92L, 1, 1, 2, 0},     {-2.74L, 2, 1, -4, 0},    {+2.58L, 1, -2, 0, 0},    {+2.53L, 1, -2, -2, 0},
    {-2.49L, 2, -1, -2, 0},   {-2.15L, 0, 1, -2, 2},    {+1.98L, 1, 0, -4, 0},    {+1.94L, 4, 0, 0, 0},
    {-1.88L, 0, 1, -4, 0},    {+1.75L, 2, 0, -1, 0},    {-1.44L, 0, 1, 2, -2},    {-1.298L, 2, 0, 0, -2},
    {+1.27L, 1, 1, 1, 0},     {+1.23L, 2, 0, -3, 0},    {-1.19L, 3, 0, -4, 0},    {+1.18L, 2, -1, 2, 0},
    {-1.17L, 1, 2, 0, 0},     {-1.09L, 1, -1, -1, 0},   {+1.06L, 3, 0, 2, 0},     {-0.99L, 1, 0, 2, 2},
    {-0.95L, 4, 0, -2, 0},    {+0.76L, 1, -2, 2, 0},    {+0.68L, 3, -1, 0, 0},    {+0.64L, 1, 0, -4, 0},
    {-0.59L, 2, 0, 1, 0},     {+0.58L, 0, 0, -1, 2},    {-0.57L, 2, 0, -6, 0},    {+0.56L, 0, 1, -1, 0},
    {+0.557L, 2, 0, -2, 2},   {-0.55L, 3, 1, 0, 0},     {+0.538L, 2, 0, -2, -2},
};
static_assert(sizeof lunarTerms<double> / sizeof lunarTerms<double>[0] == 71, "the lunar series has 71 terms");

// The cosine and sine of an angle.
template <class Real>
struct UnitTurn {
    Real cos = 1, sin = 0;
    UnitTurn operator*(const UnitTurn& o) const { return {cos * o.cos - sin * o.sin, sin * o.cos + cos * o.sin}; }
};

// Cosine and sine of k times an angle in degrees, for k = -6..6 (the largest
// multiple in the lunar series).
template <class Real>
class Multiples {
public:
    static constexpr int most = 6;
    explicit Multiples(Real degrees) {
        const Real r = degrees * radiansPerDegree<Real>;
        const UnitTurn<Real> once{std::cos(r), std::sin(r)};
        turns_[most] = UnitTurn<Real>{};
        for (int k = 1; k <= most; ++k) {
            turns_[most + k] = turns_[most + k - 1] * once;
            turns_[most - k] = UnitTurn<Real>{turns_[most + k].cos, -turns_[most + k].sin};
        }
    }
    const UnitTurn<Real>& operator[](int k) const { return turns_[most + k]; }

private:
    UnitTurn<Real> turns_[2 * most + 1];
};

constexpr bool multiplesFit() {
    for (const LunarTerm<double>& t : lunarTerms<double>)
        for (int k : {t.l, t.m, t.d, t.f})
            if (k < -Multiples<double>::most || k > Multiples<double>::most) return false;
    return true;
}
static_assert(multiplesFit(), "every multiple of the lunar series lies in -6..6");

}  // namespace

template <class Real>
Real sunLongitude(Real T) {
    const Real T2 = T * T;
    const Real node = meanNode(T);
    const Real L = sunMeanLongitude(T);
    const Real M = sunMeanAnomaly(T);
    const Real e = Real(0.01675104L) - Real(0.0000418L) * T - Real(0.000000126L) * T2;
    const Real D = moonMeanElongation(T);
    const Real moonAnomaly = rem360(Real(296.1046083L) + Real(477198.849L) * T + Real(0.00919167L) * T2);
    const Real venus = rem360(Real(63.07037L) + Real(22518.44298L) * T);
    const Real mars = rem360(Real(165.94905L) + Real(16859.0697L) * T);
    const Real jupiter = rem360(Real(221.64742L) + Real(32964.4669L) * T);
    const Real saturn = rem360(Real(193.1323L) + Real(34777.259L) * T);

    // Long-period terms, arc seconds; they also correct the anomaly.
    const Real longPeriod = Real(6.4L) * sinDeg(Real(231.19L) + Real(20.2L) * T) +
                            (Real(1.882L) - Real(0.016L) * T) * sinDeg(Real(57.24L) + Real(150.27L) * T) +
                            Real(0.266L) * sinDeg(Real(31.8L) + Real(119.0L) * T) +
                            Real(0.202L) * sinDeg(Real(315.6L) + Real(893.3L) * T);
    const Real anomaly = M + longPeriod / 3600;

    // Equation of the centre: one step of Kepler's equation, then the true anomaly.
    const Real meanRad = M * radiansPerDegree<Real>;
    const Real eccentric = meanRad + e * std::sin(meanRad);
    const Real trueAnomaly =
        2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(eccentric / 2)) / radiansPerDegree<Real>;
    const Real geometric = rem360(L + trueAnomaly - M);

    const Real perturbations =
        perturbation(venusTerms<Real>, venus, anomaly) + perturbation(marsTerms<Real>, mars, anomaly) +
        perturbation(jupiterTerms<Real>, jupiter, anomaly) + perturbation(saturnTerms<Real>, saturn, anomaly) +
        Real(6.454L) * sinDeg(D) + Real(0.424L) * sinDeg(D - moonAnomaly);
    const Real apparent = rem360(geometric + longPeriod / 3600 + (perturbations + nutation(T, node, L)) / 3600);
    const Real aberration = (Real(20.47L) + Real(0.342L) * cosDeg(anomaly)) / 3600;
    return reduce360(apparent - aberration);
}

template <class Real>
Real moonLongitude(Real T) {
    const Real T2 = T * T;
    const Real T3 = T2 * T;
    const Real days = daysPerCentury<Real> * T;
    const Real meanLongitude =
        rem360(Real(270.434164L) + Real(13.1763965L) * days - Real(0.001133L) * T2 + Real(0.0000019L) * T3);
    const Real perigee =
        rem360(Real(334.32956L) + Real(0.11140408L) * days + Real(0.010325L) * T2 - Real(0.000012L) * T3);
    const Real node = meanNode(T);
    const Real D = moonMeanElongation(T);
    const Real M = sunMeanAnomaly(T);
    const Real L = sunMeanLongitude(T);

    // Additive corrections of the arguments, arc seconds.
    const Real s1 = sinDeg(Real(51.2L) + Real(20.2L) * T);
    const Real G = Real(14.27L) * sinDeg(Real(193.4404L) - Real(132.87L) * T - Real(0.0091731L) * T2);
    const Real sNode = sinDeg(node);
    const Real s5 = sinDeg(node + Real(275.05L) - Real(2.3L) * T);

    const Real longitude = meanLongitude + (Real(0.84L) * s1 + G + Real(7.261L) * sNode) / 3600;
    const Real l = meanLongitude - perigee + (Real(2.94L) * s1 + G + Real(9.337L) * sNode) / 3600;
    const Real elongation = D + (Real(7.24L) * s1 + G + Real(7.261L) * sNode) / 3600;
    const Real sunAnomaly = M - Real(6.4L) * s1 / 3600;
    const Real F = meanLongitude - node + (Real(0.21L) * s1 + G - Real(88.699L) * sNode - Real(15.58L) * s5) / 3600;

    // Every argument is a sum of small multiples of four angles: the sines and
    // cosines of the multiples come from those of the angles by the addition
    // theorem, so the 71 terms cost eight trigonometric evaluations, not 71.
    const Multiples<Real> ofL(l), ofM(sunAnomaly), ofD(elongation), ofF(F);
    Real sum = 0;
    for (const LunarTerm<Real>& term : lunarTerms<Real>) {
        const UnitTurn<Real> a = ofL[term.l] * ofM[term.m];
        const UnitTurn<Real> b = ofD[term.d] * ofF[term.f];
        sum += term.coefficient * (a.sin * b.cos + a.cos * b.sin);
    }

    return reduce360(longitude + sum / 3600 + nutation(T, node, L) / 3600);
}

template <class Real>
Real precessionOffset(Real T) {
    const Real twiceSun = (Real(259205536.0L) * T + Real(2013816.0L)) / 3600;
    const Real node = remainder360((Real(933060.0L) - Real(6962911.0L) * T + Real(7.5L) * T * T) / 3600);
    return (Real(84038.27L) + (Real(5025.64L) + Real(1.11L) * T) * T - Real(17.23L) * sinDeg(node) -
            Real(1.27L) * sinDeg(twiceSun)) /
           3600;
}

template <class Real>
Real meanLunarApogee(Real T) {
    // Centuries from J2000, which lies exactly 36525 days after JD 2415020.0.
    const Real t = T - 1;
    const Real perigee = Real(83.3532465L) + Real(4069.0137287L) * t - Real(0.0103200L) * t * t -
                         t * t * t / Real(80053) + t * t * t * t / Real(18999000);
    const Real node = Real(125.0445479L) - Real(1934.1362891L) * t + Real(0.0020754L) * t * t +
                      t * t * t / Real(467441) - t * t * t * t / Real(60616000);
    // The apogee's distance from the node along the orbit, seen on the ecliptic.
    const Real u = remainder360(perigee + 180 - node) * radiansPerDegree<Real>;
    const Real alongEcliptic = std::atan2(std::sin(u) * cosDeg(Real(5.145396L)), std::cos(u)) * degreesPerRadian<Real>;
    return reduce360(remainder360(node) + alongEcliptic);
}

template double sunLongitude<double>(double);
template long double sunLongitude<long double>(long double);
template double moonLongitude<double>(double);
template long double moonLongitude<long double>(long double);
template double precessionOffset<double>(double);
template long double precessionOffset<long double>(long double);
template double meanLunarApogee<double>(double);
template long double meanLunarApogee<long double>(long double);

}  // namespace generic

}  // namespace velmaroon
