#include "engine/houses.h"

#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/chart.h"

namespace velmaroon {

namespace generic {

namespace {

// The offset of cusp k from the MC along the equator or the prime vertical,
// degrees: 90 for cusp 1, 360 for cusp 10.
template <class Real>
constexpr Real houseOffset(int k) {
    return Real(30) * k + 60;
}

// The angles of one chart that every house system uses.
template <class Real>
struct Sky {
    Real ramc;  // R, radians
    Real ramcDegrees;
    Real sinObliquity, cosObliquity, tanObliquity;
    Real tanLatitude;
    Real ayanamsa;   // degrees
    Real mc;         // MC plus ayanamsa, degrees [0, 360)
    Real ascendant;  // Ascendant plus ayanamsa, degrees [0, 360)
};

// Cusps of one chart in hundredths of a degree, with a mark for each cusp that
// had no solution.
template <class Real>
struct CuspSet {
    Real ayanamsa = 0;
    std::int32_t value[13] = {};
    bool missing[13] = {};

    void store(int k, Real tropicalDegrees) {
        if (std::isfinite(tropicalDegrees)) value[k] = storedLongitude(tropicalDegrees, ayanamsa);
        else missing[k] = true;
    }
    // A cusp in degrees that already contains ayanamsa.
    void storeWithCorrection(int k, Real degrees) { value[k] = toCentidegrees(normaliseDegrees(degrees)); }
};

// Porphyry: each quadrant between the angles divided into three equal parts.
template <class Real>
void porphyry(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    Real d = sky.ascendant - sky.mc;
    if (d < 0) d += 360;
    cusps.storeWithCorrection(5, sky.mc + 180 + d / 3);
    cusps.storeWithCorrection(6, sky.mc + 180 + 2 * d / 3);
    Real e = remainder360(sky.mc + 180) - sky.ascendant;
    if (e < 0) e += 360;
    cusps.storeWithCorrection(1, sky.ascendant);
    cusps.storeWithCorrection(2, sky.ascendant + e / 3);
    cusps.storeWithCorrection(3, sky.ascendant + 2 * e / 3);
    cusps.storeWithCorrection(4, sky.ascendant + e);
    // The opposite cusps from the stored ones: (c/100 + 180) reduced and stored again.
    for (int k = 1; k <= 6; ++k) cusps.value[k + 6] = (cusps.value[k] + 18000) % 36000;
}

template <class Real>
void equal(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    const Real start = remainder360(sky.ascendant - 30);
    for (int k = 1; k <= 12; ++k) cusps.storeWithCorrection(k, start + 30 * k);
}

template <class Real>
void meridian(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const Real a = sky.ramc + houseOffset<Real>(k) * radiansPerDegree<Real>;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity) * degreesPerRadian<Real>);
    }
}

template <class Real>
void regiomontanus(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const Real h = houseOffset<Real>(k) * radiansPerDegree<Real>;
        const Real a = sky.ramc + h;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity -
                                                      std::sin(h) * sky.tanLatitude * sky.sinObliquity) *
                           degreesPerRadian<Real>);
    }
}

template <class Real>
void morinus(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const Real a = sky.ramc + houseOffset<Real>(k) * radiansPerDegree<Real>;
        cusps.store(k, quadrantAngle(std::sin(a) * sky.cosObliquity, std::cos(a)) * degreesPerRadian<Real>);
    }
}

// Returns false where the system has no solution for this chart.
template <class Real>
bool koch(const Sky<Real>& sky, CuspSet<Real>& cusps) {
    const Real x = std::sin(sky.ramc) * sky.tanLatitude * sky.tanObliquity;
    if (!(std::fabs(x) <= 1)) return false;
    const Real d = std::asin(x) * degreesPerRadian<Real>;
    for (int k = 1; k <= 12; ++k) {
        const Real h = remainder360(houseOffset<Real>(k));
        const Real s = h < 180 ? 1 : -1;
        const Real f = h < 180 ? h / 90 - 1 : h / 90 - 3;
        const Real a = normaliseDegrees(sky.ramcDegrees + h + d * f) * radiansPerDegree<Real>;
        cusps.store(
            k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity - s * sky.tanLatitude * sky.sinObliquity) *
                   degreesPerRadian<Real>);
    }
    return true;
}

// A right ascension in degrees plus an offset below one turn, taken modulo 360°, in radians.
template <class Real>
Real rightAscension(const Sky<Real>& sky, Real offsetDegrees) {
    Real a = sky.ramcDegrees + offsetDegrees;
    if (a >= 360) a -= 360;
    return a * radiansPerDegree<Real>;
}

template <class Real>
void topocentric(const Sky<Real>& sky, Real latitude, Real obliquity, CuspSet<Real>& cusps) {
    const Real pole1 = std::atan(sky.tanLatitude / 3);
    const Real pole2 = std::atan(2 * sky.tanLatitude / 3);
    Real working[7];
    working[4] = sky.mc - sky.ayanamsa + 180;
    working[5] = poleLongitude(pole1, rightAscension(sky, Real(30)), obliquity) + 180;
    working[6] = poleLongitude(pole2, rightAscension(sky, Real(60)), obliquity) + 180;
    working[1] = poleLongitude(latitude, rightAscension(sky, Real(90)), obliquity);
    working[2] = poleLongitude(pole2, rightAscension(sky, Real(120)), obliquity);
    working[3] = poleLongitude(pole1, rightAscension(sky, Real(150)), obliquity);
    for (int k = 1; k <= 6; ++k) {
        cusps.store(k, working[k]);
        cusps.store(k + 6, working[k] + 180);
    }
}

template <class Real>
void campanus(const Sky<Real>& sky, Real cosLatitude, CuspSet<Real>& cusps) {
    for (int k = 1; k <= 12; ++k) {
        // The extra millionth of a degree keeps tan h finite.
        const Real h = (Real(30) * k + Real(60.000001L)) * radiansPerDegree<Real>;
        const Real g = quadrantAngle(std::sin(h) * cosLatitude, std::cos(h));
        const Real a = sky.ramc + g;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity -
                                                      std::sin(g) * sky.tanLatitude * sky.sinObliquity) *
                           degreesPerRadian<Real>);
    }
}

template <class Real>
void placidus(const Sky<Real>& sky, Real latitude, Real obliquity, CuspSet<Real>& cusps) {
    const Real r = sky.ramc;
    const Real step = 30 * radiansPerDegree<Real>;
    Real working[7];
    working[4] = remainder360(sky.mc + 180 - sky.ayanamsa);
    working[1] = remainder360(sky.ascendant - sky.ayanamsa);
    working[5] = semiArcLongitude(r + step, Real(3), r, latitude, obliquity, -1) + 180;
    working[6] = semiArcLongitude(r + 2 * step, Real(1.5), r, latitude, obliquity, -1) + 180;
    working[2] = semiArcLongitude(r + 4 * step, Real(1.5), r, latitude, obliquity, +1);
    working[3] = semiArcLongitude(r + 5 * step, Real(3), r, latitude, obliquity, +1);
    for (int k = 1; k <= 6; ++k) {
        cusps.store(k, working[k]);
        cusps.store(k + 6, working[k] + 180);
    }
}

}  // namespace

template <class Real>
Real midheavenLongitude(Real ramc, Real obliquity) {
    Real m = std::atan(std::tan(ramc) / std::cos(obliquity));
    if (m < 0) m += halfTurn<Real>;
    if (ramc > halfTurn<Real>) m += halfTurn<Real>;
    return normaliseDegrees(m * degreesPerRadian<Real>);
}

template <class Real>
Real poleLongitude(Real pole, Real rightAscension, Real obliquity) {
    const Real cosA = std::cos(rightAscension);
    const Real f = std::atan(std::tan(pole) / cosA);  // plain arctangent
    return quadrantAngle(std::sin(rightAscension), cosA * std::cos(f + obliquity) / std::cos(f)) *
           degreesPerRadian<Real>;
}

template <class Real>
Real semiArcLongitude(Real startRightAscension, Real divisor, Real ramc, Real latitude, Real obliquity, int side) {
    const Real factor = side * std::tan(obliquity) * std::tan(latitude);
    Real a = startRightAscension;
    for (int k = 0; k < 10; ++k) {
        const Real x = std::sin(a) * factor;
        if (!(std::fabs(x) <= 1)) return std::numeric_limits<Real>::quiet_NaN();
        // The arccosine as an arctangent in [0, π]; x = -1 gives π and x = 0 gives π/2.
        Real y = x == 0 ? halfTurn<Real> / 2 : std::atan(std::sqrt(1 - x * x) / x);
        if (y < 0 || (y == 0 && x < 0)) y += halfTurn<Real>;
        a = side < 0 ? ramc + y / divisor : ramc + halfTurn<Real> - y / divisor;
    }
    return quadrantAngle(std::sin(a), std::cos(a) * std::cos(obliquity)) * degreesPerRadian<Real>;
}

template <class Real>
void computeHouses(ChartRecord& chart, const ChartAngles<Real>& angles, ExactLongitudes* exact) {
    const Real r = angles.ramc;
    // At a pole the horizon is the equator and the house circles are not defined
    // (the formulas meet 0 times infinity); the houses there are those of the
    // nearest latitude that can be entered, 89°59'. Latitudes beyond the poles
    // are treated alike.
    constexpr Real nearestPole = (90 - 1 / 60.0L) * 0.017453292519943295L;
    const Real latitude = std::fmax(-nearestPole, std::fmin(nearestPole, angles.latitudeRadians));
    const Real obliquity = angles.obliquity;
    const Real ayanamsa = angles.ayanamsa;
    Sky<Real> sky;
    sky.ramc = r;
    sky.ramcDegrees = r * degreesPerRadian<Real>;
    sky.sinObliquity = std::sin(obliquity);
    sky.cosObliquity = std::cos(obliquity);
    sky.tanObliquity = std::tan(obliquity);
    sky.tanLatitude = std::tan(latitude);
    sky.ayanamsa = ayanamsa;

    const Real mc = midheavenLongitude(r, obliquity);
    chart.points[Midheaven] = storedLongitude(mc, ayanamsa);
    sky.mc = normaliseDegrees(mc + ayanamsa);
    const Real ascendant =
        quadrantAngle(std::cos(r), -std::sin(r) * sky.cosObliquity - sky.tanLatitude * sky.sinObliquity) *
        degreesPerRadian<Real>;
    chart.points[Ascendant] = storedLongitude(ascendant, ayanamsa);
    sky.ascendant = normaliseDegrees(ascendant + ayanamsa);
    if (exact) {
        exact->points[Midheaven] = static_cast<double>(sky.mc);
        exact->points[Ascendant] = static_cast<double>(sky.ascendant);
    }

    CuspSet<Real> cusps;
    cusps.ayanamsa = ayanamsa;
    bool computed = true;
    switch (houseSystemOf(chart.houseSystem)) {
    case Meridian: meridian(sky, cusps); break;
    case Regiomontanus: regiomontanus(sky, cusps); break;
    case Porphyry: porphyry(sky, cusps); break;
    case Equal: equal(sky, cusps); break;
    case Morinus: morinus(sky, cusps); break;
    case Koch:
        if (!koch(sky, cusps))
            for (int k = 1; k <= 12; ++k) cusps.missing[k] = true;
        break;
    case Topocentric: topocentric(sky, latitude, obliquity, cusps); break;
    case Campanus: campanus(sky, std::cos(latitude), cusps); break;
    case Placidus: placidus(sky, latitude, obliquity, cusps); break;
    default: computed = false; break;  // 9..15: the cusps stay as they are
    }
    if (computed) {
        bool anyMissing = false;
        for (int k = 1; k <= 12; ++k) anyMissing = anyMissing || cusps.missing[k];
        if (anyMissing) {
            CuspSet<Real> fallback;
            fallback.ayanamsa = ayanamsa;
            porphyry(sky, fallback);
            for (int k = 1; k <= 12; ++k)
                if (cusps.missing[k]) cusps.value[k] = fallback.value[k];
        }
        for (int k = 1; k <= 12; ++k) chart.cusps[k] = cusps.value[k];
    }

    // Part of fortune from the stored values; whole hundredths, so exact.
    const long long fortune = static_cast<long long>(chart.cusps[1]) + chart.points[Moon] - chart.points[Sun];
    chart.points[Pars] = static_cast<std::int32_t>(((fortune % 36000) + 36000) % 36000);
    if (exact) exact->points[Pars] = chart.points[Pars] / 100.0;
}

template double midheavenLongitude<double>(double, double);
template long double midheavenLongitude<long double>(long double, long double);
template double poleLongitude<double>(double, double, double);
template long double poleLongitude<long double>(long double, long double, long double);
template double semiArcLongitude<double>(double, double, double, double, double, int);
template long double semiArcLongitude<long double>(long double, long double, long double, long double, long double,
                                                   int);
template void computeHouses<double>(ChartRecord&, const ChartAngles<double>&, ExactLongitudes*);
template void computeHouses<long double>(ChartRecord&, const ChartAngles<long double>&, ExactLongitudes*);

}  // namespace generic

void computeHouses(ChartRecord& chart, double ayanamsa) {
    generic::ChartAngles<double> angles;
    angles.ramc = chart.ramc;
    angles.obliquity = chart.obliquity;
    angles.latitudeRadians = chart.latitudeRadians;
    angles.julianCenturies = chart.julianCenturies;
    angles.gmtHours = chart.gmtHours;
    angles.ayanamsa = ayanamsa;
    generic::computeHouses(chart, angles);
}

}  // namespace velmaroon
