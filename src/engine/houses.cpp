#include "engine/houses.h"

#include <cmath>
#include <limits>

#include "engine/angles.h"
#include "engine/chart.h"

namespace velmaroon {
namespace {

// The offset of cusp k from the MC along the equator or the prime vertical,
// degrees: 90 for cusp 1, 360 for cusp 10.
constexpr long double houseOffset(int k) { return 30.0L * k + 60; }

// The angles of one chart that every house system uses.
struct Sky {
    long double ramc;          // R, radians
    long double ramcDegrees;
    long double sinObliquity, cosObliquity, tanObliquity;
    long double tanLatitude;
    long double mc;            // MC plus ayanamsa, degrees [0, 360)
    long double ascendant;     // Ascendant plus ayanamsa, degrees [0, 360)
};

// Cusps of one chart in hundredths of a degree, with a mark for each cusp that
// had no solution.
struct CuspSet {
    std::int32_t value[13] = {};
    bool missing[13] = {};

    void store(int k, long double tropicalDegrees) {
        if (std::isfinite(tropicalDegrees)) value[k] = storedLongitude(tropicalDegrees);
        else missing[k] = true;
    }
    // A cusp in degrees that already contains ayanamsa.
    void storeWithCorrection(int k, long double degrees) { value[k] = toCentidegrees(normaliseDegrees(degrees)); }
};

// Porphyry: each quadrant between the angles divided into three equal parts.
void porphyry(const Sky& sky, CuspSet& cusps) {
    long double d = sky.ascendant - sky.mc;
    if (d < 0) d += 360;
    cusps.storeWithCorrection(5, sky.mc + 180 + d / 3);
    cusps.storeWithCorrection(6, sky.mc + 180 + 2 * d / 3);
    long double e = std::fmod(sky.mc + 180, 360.0L) - sky.ascendant;
    if (e < 0) e += 360;
    cusps.storeWithCorrection(1, sky.ascendant);
    cusps.storeWithCorrection(2, sky.ascendant + e / 3);
    cusps.storeWithCorrection(3, sky.ascendant + 2 * e / 3);
    cusps.storeWithCorrection(4, sky.ascendant + e);
    // The opposite cusps from the stored ones: (c/100 + 180) reduced and stored again.
    for (int k = 1; k <= 6; ++k) cusps.value[k + 6] = (cusps.value[k] + 18000) % 36000;
}

void equal(const Sky& sky, CuspSet& cusps) {
    const long double start = std::fmod(sky.ascendant - 30, 360.0L);
    for (int k = 1; k <= 12; ++k) cusps.storeWithCorrection(k, start + 30 * k);
}

void meridian(const Sky& sky, CuspSet& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const long double a = sky.ramc + houseOffset(k) * radiansPerDegree;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity) * degreesPerRadian);
    }
}

void regiomontanus(const Sky& sky, CuspSet& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const long double h = houseOffset(k) * radiansPerDegree;
        const long double a = sky.ramc + h;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity -
                                                      std::sin(h) * sky.tanLatitude * sky.sinObliquity) *
                           degreesPerRadian);
    }
}

void morinus(const Sky& sky, CuspSet& cusps) {
    for (int k = 1; k <= 12; ++k) {
        const long double a = sky.ramc + houseOffset(k) * radiansPerDegree;
        cusps.store(k, quadrantAngle(std::sin(a) * sky.cosObliquity, std::cos(a)) * degreesPerRadian);
    }
}

// Returns false where the system has no solution for this chart.
bool koch(const Sky& sky, CuspSet& cusps) {
    const long double x = std::sin(sky.ramc) * sky.tanLatitude * sky.tanObliquity;
    if (!(std::fabs(x) <= 1)) return false;
    const long double d = std::asin(x) * degreesPerRadian;
    for (int k = 1; k <= 12; ++k) {
        const long double h = std::fmod(houseOffset(k), 360.0L);
        const long double s = h < 180 ? 1 : -1;
        const long double f = h < 180 ? h / 90 - 1 : h / 90 - 3;
        const long double a = normaliseDegrees(sky.ramcDegrees + h + d * f) * radiansPerDegree;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity -
                                                      s * sky.tanLatitude * sky.sinObliquity) *
                           degreesPerRadian);
    }
    return true;
}

// A right ascension in degrees plus an offset below one turn, taken modulo 360°, in radians.
long double rightAscension(const Sky& sky, long double offsetDegrees) {
    long double a = sky.ramcDegrees + offsetDegrees;
    if (a >= 360) a -= 360;
    return a * radiansPerDegree;
}

void topocentric(const Sky& sky, long double latitude, long double obliquity, CuspSet& cusps) {
    const long double pole1 = std::atan(sky.tanLatitude / 3);
    const long double pole2 = std::atan(2 * sky.tanLatitude / 3);
    long double working[7];
    working[4] = sky.mc - ayanamsa + 180;
    working[5] = poleLongitude(pole1, rightAscension(sky, 30), obliquity) + 180;
    working[6] = poleLongitude(pole2, rightAscension(sky, 60), obliquity) + 180;
    working[1] = poleLongitude(latitude, rightAscension(sky, 90), obliquity);
    working[2] = poleLongitude(pole2, rightAscension(sky, 120), obliquity);
    working[3] = poleLongitude(pole1, rightAscension(sky, 150), obliquity);
    for (int k = 1; k <= 6; ++k) {
        cusps.store(k, working[k]);
        cusps.store(k + 6, working[k] + 180);
    }
}

void campanus(const Sky& sky, long double cosLatitude, CuspSet& cusps) {
    for (int k = 1; k <= 12; ++k) {
        // The extra millionth of a degree keeps tan h finite.
        const long double h = (30.0L * k + 60.000001L) * radiansPerDegree;
        const long double g = quadrantAngle(std::sin(h) * cosLatitude, std::cos(h));
        const long double a = sky.ramc + g;
        cusps.store(k, quadrantAngle(std::sin(a), std::cos(a) * sky.cosObliquity -
                                                      std::sin(g) * sky.tanLatitude * sky.sinObliquity) *
                           degreesPerRadian);
    }
}

void placidus(const Sky& sky, long double latitude, long double obliquity, CuspSet& cusps) {
    const long double r = sky.ramc;
    const long double step = 30 * radiansPerDegree;
    long double working[7];
    working[4] = std::fmod(sky.mc + 180 - ayanamsa, 360.0L);
    working[1] = std::fmod(sky.ascendant - ayanamsa, 360.0L);
    working[5] = semiArcLongitude(r + step, 3, r, latitude, obliquity, -1) + 180;
    working[6] = semiArcLongitude(r + 2 * step, 1.5L, r, latitude, obliquity, -1) + 180;
    working[2] = semiArcLongitude(r + 4 * step, 1.5L, r, latitude, obliquity, +1);
    working[3] = semiArcLongitude(r + 5 * step, 3, r, latitude, obliquity, +1);
    for (int k = 1; k <= 6; ++k) {
        cusps.store(k, working[k]);
        cusps.store(k + 6, working[k] + 180);
    }
}

}  // namespace

long double midheavenLongitude(long double ramc, long double obliquity) {
    long double m = std::atan(std::tan(ramc) / std::cos(obliquity));
    if (m < 0) m += halfTurn;
    if (ramc > halfTurn) m += halfTurn;
    return normaliseDegrees(m * degreesPerRadian);
}

long double poleLongitude(long double pole, long double rightAscension, long double obliquity) {
    const long double cosA = std::cos(rightAscension);
    const long double f = std::atan(std::tan(pole) / cosA);  // plain arctangent
    return quadrantAngle(std::sin(rightAscension), cosA * std::cos(f + obliquity) / std::cos(f)) * degreesPerRadian;
}

long double semiArcLongitude(long double startRightAscension, long double divisor, long double ramc,
                             long double latitude, long double obliquity, int side) {
    const long double factor = side * std::tan(obliquity) * std::tan(latitude);
    long double a = startRightAscension;
    for (int k = 0; k < 10; ++k) {
        const long double x = std::sin(a) * factor;
        if (!(std::fabs(x) <= 1)) return std::numeric_limits<long double>::quiet_NaN();
        // The arccosine as an arctangent in [0, π]; x = -1 gives π and x = 0 gives π/2.
        long double y = x == 0 ? halfTurn / 2 : std::atan(std::sqrt(1 - x * x) / x);
        if (y < 0 || (y == 0 && x < 0)) y += halfTurn;
        a = side < 0 ? ramc + y / divisor : ramc + halfTurn - y / divisor;
    }
    return quadrantAngle(std::sin(a), std::cos(a) * std::cos(obliquity)) * degreesPerRadian;
}

void computeHouses(ChartRecord& chart) {
    const long double r = chart.ramc;
    // At a pole the horizon is the equator and the house circles are not defined
    // (the formulas meet 0 times infinity); the houses there are those of the
    // nearest latitude that can be entered, 89°59'. Latitudes beyond the poles
    // are treated alike.
    constexpr long double nearestPole = (90 - 1 / 60.0L) * radiansPerDegree;
    const long double latitude = std::fmax(-nearestPole, std::fmin(nearestPole, chart.latitudeRadians));
    const long double obliquity = chart.obliquity;
    Sky sky;
    sky.ramc = r;
    sky.ramcDegrees = r * degreesPerRadian;
    sky.sinObliquity = std::sin(obliquity);
    sky.cosObliquity = std::cos(obliquity);
    sky.tanObliquity = std::tan(obliquity);
    sky.tanLatitude = std::tan(latitude);

    const long double mc = midheavenLongitude(r, obliquity);
    chart.points[Midheaven] = storedLongitude(mc);
    sky.mc = normaliseDegrees(mc + ayanamsa);
    const long double ascendant =
        quadrantAngle(std::cos(r), -std::sin(r) * sky.cosObliquity - sky.tanLatitude * sky.sinObliquity) *
        degreesPerRadian;
    chart.points[Ascendant] = storedLongitude(ascendant);
    sky.ascendant = normaliseDegrees(ascendant + ayanamsa);

    CuspSet cusps;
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
            CuspSet fallback;
            porphyry(sky, fallback);
            for (int k = 1; k <= 12; ++k)
                if (cusps.missing[k]) cusps.value[k] = fallback.value[k];
        }
        for (int k = 1; k <= 12; ++k) chart.cusps[k] = cusps.value[k];
    }

    // Part of fortune from the stored values; whole hundredths, so exact.
    const long long fortune = static_cast<long long>(chart.cusps[1]) + chart.points[Moon] - chart.points[Sun];
    chart.points[Pars] = static_cast<std::int32_t>(((fortune % 36000) + 36000) % 36000);
}

}  // namespace velmaroon
