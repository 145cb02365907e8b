#include "engine/planets.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/chart.h"

namespace velmaroon {

namespace generic {

namespace {

// c0 + c1·T + c2·T².
template <class Real>
struct Quadratic {
    Real c0, c1, c2;
    Real at(Real t) const { return c0 + c1 * t + c2 * t * t; }
};

// Mean orbital elements: angles in degrees and degrees per Julian century, the
// semi-major axis in astronomical units.
template <class Real>
struct OrbitalElements {
    PointIndex point;         // the entry of points the body's longitude goes to
    Quadratic<Real> anomaly;  // mean anomaly M
    Quadratic<Real> eccentricity;
    Real axis;                   // semi-major axis a
    Quadratic<Real> perihelion;  // argument of perihelion ω
    Quadratic<Real> node;        // longitude of the ascending node Ω
    Quadratic<Real> inclination;
};

// The Earth first: every later body needs its position and velocity. The Earth's
// row yields the Sun.
template <class Real>
constexpr OrbitalElements<Real> orbitalElements[] = {
    // clang-format off
    {Sun, {358.4758L, 35999.0498L, -0.0002L}, {0.01675L, -0.00004L, 0}, 1.0L, {101.2208L, 1.7192L, 0.00045L},
     {0, 0, 0}, {0, 0, 0}},
    {Mercury, {102.2794L, 149472.515L, 0}, {0.205614L, 0.00002L, 0}, 0.3871L, {28.7538L, 0.3703L, 0.0001L},
     {47.1459L, 1.1852L, 0.0002L}, {7.009L, 0.00186L, 0}},
    {Venus, {212.6032L, 58517.8039L, 0.0013L}, {0.00682L, -0.00005L, 0}, 0.7233L, {54.3842L, 0.5082L, -0.0014L},
     {75.7796L, 0.8999L, 0.0004L}, {3.3936L, 0.001L, 0}},
    {Mars, {319.5294L, 19139.8585L, 0.0002L}, {0.09331L, 0.00009L, 0}, 1.5237L, {285.4318L, 1.0698L, 0.0001L},
     {48.7864L, 0.77099L, 0}, {1.8503L, -0.0007L, 0}},
    {Jupiter, {225.4928L, 3033.6879L, 0}, {0.04838L, -0.00002L, 0}, 5.2029L, {273.393L, 1.3383L, 0},
     {99.4198L, 1.0583L, 0}, {1.3079L, -0.0052L, 0}},
    {Saturn, {174.2153L, 1223.50796L, 0}, {0.05423L, -0.0002L, 0}, 9.5525L, {338.9117L, -0.3167L, 0},
     {112.8261L, 0.8259L, 0}, {2.4908L, -0.0047L, 0}},
    {Uranus, {74.1757L, 427.2742L, 0}, {0.04682L, 0.00042L, 0}, 19.2215L, {95.6863L, 2.0508L, 0},
     {73.5222L, 0.5242L, 0}, {0.7726L, 0.0001L, 0}},
    {Neptune, {30.13294L, 240.45516L, 0}, {0.00913L, -0.00127L, 0}, 30.11375L, {284.1683L, -21.6329L, 0},
     {130.68415L, 1.1005L, 0}, {1.7794L, -0.0098L, 0}},
    {Pluto, {229.781L, 145.1781L, 0}, {0.24797L, 0.002898L, 0}, 39.539L, {113.5366L, 0.2086L, 0},
     {108.944L, 1.3739L, 0}, {17.1514L, -0.0161L, 0}},
    // clang-format on
};

// One periodic term of a correction series: amplitude·cos(phase + rate·T), the
// amplitude in astronomical units, the phase in degrees, the rate in degrees per
// century.
template <class Real>
struct PeriodicTerm {
    Real amplitude, phase, rate;
};

template <class Real>
struct CorrectionSeries {
    Quadratic<Real> polynomial;  // astronomical units
    const PeriodicTerm<Real>* terms;
    int termCount;
};

// The corrections added to an outer planet's heliocentric ecliptic position.
template <class Real>
struct PlanetCorrections {
    PointIndex point;
    CorrectionSeries<Real> y, x, z;
};

template <class Real>
constexpr PeriodicTerm<Real> jupiterY[] = {
    {0.0051L, -9.7L, 581.7L},      {-0.0005L, -12.5L, 2510.7L},  {-0.0026L, -61.4L, 1313.7L},
    {0.0013L, -24.6L, 2370.79L},   {-0.0013L, 37.7L, 3599.3L},   {-0.001L, 31.4L, 2574.7L},
    {-0.00096L, -114.5L, 6708.2L}, {-0.0006L, -74.97L, 5499.4L}, {-0.0013L, 54.2L, 1419.0L},
    {0.0006L, -109.0L, 6339.3L},   {0.0007L, -50.9L, 4824.5L}};
template <class Real>
constexpr PeriodicTerm<Real> jupiterX[] = {
    {-0.0023L, 0.9L, 676.2L},     {0.00045L, 174.9L, 2361.4L}, {0.0015L, -188.8L, 1427.5L},  {0.0006L, 153.6L, 2110.1L},
    {0.0014L, -57.7L, 3606.8L},   {-0.0017L, 121.7L, 2540.2L}, {-0.00099L, -22.3L, 6704.8L}, {-0.0006L, 24.5L, 5480.2L},
    {0.00096L, -118.3L, 1651.3L}, {0.0006L, -4.8L, 6310.8L},   {0.0007L, 36.2L, 4826.6L}};
template <class Real>
constexpr PeriodicTerm<Real> saturnY[] = {{0.0134L, -16.4L, 1238.9L},
                                          {-0.00426L, -25.2L, 3040.9L},
                                          {0.0064L, 36.1L, 1835.3L},
                                          {-0.0153L, -44.2L, 610.8L},
                                          {-0.0015L, -69.4L, 2480.5L}};
template <class Real>
constexpr PeriodicTerm<Real> saturnX[] = {{0.0111L, 78.3L, 1242.2L},
                                          {-0.0045L, 62.8L, 3034.96L},
                                          {-0.0066L, -51.5L, 1829.2L},
                                          {-0.0078L, 24.2L, 640.6L},
                                          {-0.0016L, -141.4L, 2363.4L}};
template <class Real>
constexpr PeriodicTerm<Real> saturnZ[] = {
    {-0.0005L, 43.7L, 1251.1L}, {0.0005L, 13.7L, 622.8L}, {0.0003L, -71.1L, 1824.7L}, {0.0001L, 78.2L, 2997.1L}};
template <class Real>
constexpr PeriodicTerm<Real> uranusY[] = {
    {0.0299L, -17.7L, 422.3L}, {-0.0049L, -31.3L, 3035.1L}, {-0.0038L, 60.1L, 945.3L}, {-0.0023L, -4.99L, 1227.0L}};
template <class Real>
constexpr PeriodicTerm<Real> uranusX[] = {
    {0.0317L, 81.9L, 404.3L}, {-0.00495L, 57.3L, 3037.9L}, {0.004L, -54.4L, 993.5L}, {-0.0018L, 79.2L, 1249.4L}};
template <class Real>
constexpr PeriodicTerm<Real> uranusZ[] = {
    {0.0005L, -54.99L, 352.5L}, {0.0001L, 54.2L, 3027.5L}, {-0.0001L, -88.0L, 1150.3L}};
template <class Real>
constexpr PeriodicTerm<Real> neptuneY[] = {
    {-0.1923L, 31.8L, 175.7L}, {0.0122L, 189.6L, 542.1L}, {0.0027L, 178.1L, 1219.4L}, {-0.00496L, -31.3L, 3035.6L}};
template <class Real>
constexpr PeriodicTerm<Real> neptuneX[] = {
    {-0.00496L, 58.7L, 3035.3L}, {0.0961L, -68.8L, 177.1L}, {-0.0073L, 51.0L, 630.9L}, {-0.0025L, 78.0L, 1236.6L}};
template <class Real>
constexpr PeriodicTerm<Real> neptuneZ[] = {
    {0.0001L, 44.2L, 3049.3L}, {-0.0002L, 48.5L, 893.9L}, {0.00007L, -25.2L, 1416.5L}};
template <class Real>
constexpr PeriodicTerm<Real> plutoY[] = {
    {0.0371L, -331.3L, 372.0L}, {-0.0049L, -39.2L, 3049.6L}, {-0.0108L, 318.3L, 566.2L}, {0.0003L, -238.3L, 1746.5L}};
template <class Real>
constexpr PeriodicTerm<Real> plutoX[] = {
    {0.049L, 89.97L, 273.97L}, {-0.0049L, 61.3L, 3030.6L}, {0.0027L, -28.1L, 1075.3L}, {-0.0007L, 20.3L, 1402.3L}};
template <class Real>
constexpr PeriodicTerm<Real> plutoZ[] = {
    {0.0117L, -77.3L, 302.6L}, {0.00198L, 48.6L, 528.1L}, {-0.0002L, -46.1L, 1000.4L}};

template <class Real>
constexpr PlanetCorrections<Real> planetCorrections[] = {
    {Jupiter,
     {{-0.001L, -0.0005L, 0.0045L}, jupiterY<Real>, 11},
     {{0.002L, -0.0134L, 0.0127L}, jupiterX<Real>, 11},
     {{0, 0, 0}, nullptr, 0}},
    {Saturn,
     {{-0.0009L, 0.0037L, 0}, saturnY<Real>, 5},
     {{-0.0014L, 0.0026L, 0}, saturnX<Real>, 5},
     {{0.0006L, -0.0002L, 0}, saturnZ<Real>, 4}},
    {Uranus,
     {{-0.0021L, -0.0159L, 0}, uranusY<Real>, 4},
     {{0.0134L, -0.02186L, 0}, uranusX<Real>, 4},
     {{-0.0003L, 0.0005L, 0}, uranusZ<Real>, 3}},
    {Neptune,
     {{0.1832L, -0.6718L, 0.2726L}, neptuneY<Real>, 4},
     {{-0.1122L, 0.166L, -0.0544L}, neptuneX<Real>, 4},
     {{0.00196L, -0.0119L, 0.0111L}, neptuneZ<Real>, 3}},
    {Pluto,
     {{-0.0426L, 0.073L, -0.029L}, plutoY<Real>, 4},
     {{-0.0603L, 0.5002L, -0.6126L}, plutoX<Real>, 4},
     {{0.0145L, -0.0928L, 0.1195L}, plutoZ<Real>, 3}},
};

template <class Real>
constexpr Real gaussianConstant = 0.01720209L;  // radians per day
template <class Real>
constexpr Real lightDaysPerUnit = 0.0057756L;  // light time for one astronomical unit, days
template <class Real>
constexpr Real lightTimeDegrees = 57.29577951308232L;
constexpr int keplerIterations = 5;

template <class Real>
Real seriesAt(const CorrectionSeries<Real>& series, Real t) {
    Real sum = series.polynomial.at(t);
    for (int k = 0; k < series.termCount; ++k) {
        const PeriodicTerm<Real>& term = series.terms[k];
        sum += term.amplitude * std::cos((term.phase + term.rate * t) * radiansPerDegree<Real>);
    }
    return sum;
}

template <class Real>
const PlanetCorrections<Real>* correctionsOf(PointIndex point) {
    for (const PlanetCorrections<Real>& c : planetCorrections<Real>)
        if (c.point == point) return &c;
    return nullptr;
}

// Heliocentric ecliptic position (AU) and velocity (AU per day; no Z component
// is needed) of one body.
template <class Real>
struct HeliocentricState {
    Real x, y, z;
    Real vx, vy;
};

// The eccentric anomaly E of Kepler's equation E = M + e·sin E, radians.
template <class Real>
Real eccentricAnomaly(Real meanAnomaly, Real eccentricity) {
    Real e = meanAnomaly;
    for (int k = 0; k < keplerIterations; ++k) e = meanAnomaly + eccentricity * std::sin(e);
    return e;
}

// The turns from the orbit plane to the ecliptic: by the argument of perihelion
// in the plane, by the inclination about the line of nodes, by the longitude of
// the node about the ecliptic pole.
template <class Real>
struct OrbitRotation {
    Real cosW, sinW, cosI, sinI, cosN, sinN;

    // An orbit-plane vector (x, y) in ecliptic coordinates.
    void apply(Real x, Real y, Real& outX, Real& outY, Real& outZ) const {
        const Real x1 = x * cosW - y * sinW;
        const Real y1 = x * sinW + y * cosW;
        const Real y2 = y1 * cosI;
        outZ = y1 * sinI;
        outX = x1 * cosN - y2 * sinN;
        outY = x1 * sinN + y2 * cosN;
    }
};

template <class Real>
HeliocentricState<Real> heliocentricState(const OrbitalElements<Real>& body, Real t) {
    const Real anomaly = std::fmod(body.anomaly.at(t) * radiansPerDegree<Real>, fullTurn<Real>);
    const Real e = body.eccentricity.at(t);
    const Real perihelion = body.perihelion.at(t) * radiansPerDegree<Real>;
    const Real node = body.node.at(t) * radiansPerDegree<Real>;
    const Real inclination = body.inclination.at(t) * radiansPerDegree<Real>;

    const Real eccentric = eccentricAnomaly(anomaly, e);
    const Real sinE = std::sin(eccentric);
    const Real cosE = std::cos(eccentric);
    const Real a = body.axis;
    const Real rate = gaussianConstant<Real> / ((1 - e * cosE) * (a * std::sqrt(a)));  // dE/dt, radians per day
    const Real minorAxis = a * std::sqrt(1 - e * e);

    const OrbitRotation<Real> rotation{std::cos(perihelion),  std::sin(perihelion), std::cos(inclination),
                                       std::sin(inclination), std::cos(node),       std::sin(node)};
    HeliocentricState<Real> s;
    rotation.apply(a * (cosE - e), minorAxis * sinE, s.x, s.y, s.z);
    Real vz;  // not needed
    rotation.apply(-a * sinE * rate, minorAxis * cosE * rate, s.vx, s.vy, vz);
    return s;
}

// Floor division and remainder for the exact arithmetic of the hypothetical bodies.
long long floorMod(long long a, long long m) {
    const long long r = a % m;
    return r < 0 ? r + m : r;
}

// The Moon, the true node and the mean node, tropical, degrees (not reduced).
template <class Real>
struct MoonAndNodes {
    Real moon, node, meanNode;
};

template <class Real>
MoonAndNodes<Real> moonAndNodes(Real t) {
    // Lunar arguments, arc seconds.
    const Real meanLongitude = Real(973563.0L) + Real(1732564379.0L) * t - 4 * t * t;
    const Real sunPerigee = Real(1012395.0L) + Real(6189.0L) * t;
    const Real node = Real(933060.0L) - Real(6962911.0L) * t + Real(7.5L) * t * t;
    const Real moonPerigee = Real(1203586.0L) + Real(14648523.0L) * t - 37 * t * t;
    const Real elongation = Real(1262655.0L) + Real(1602961611.0L) * t - 5 * t * t;

    // Derived arguments, degrees, each reduced into one turn (the sines do not
    // change, and they stay accurate for dates far from 1900).
    const Real l = remainder360((meanLongitude - moonPerigee) / 3600);
    const Real m = remainder360((meanLongitude - elongation - sunPerigee) / 3600);
    const Real f = remainder360((meanLongitude - node) / 3600);
    const Real d = remainder360(elongation / 3600);
    const auto sine = [](Real degrees) { return std::sin(degrees * radiansPerDegree<Real>); };

    const Real terms = Real(22639.6L) * sine(l) - Real(4586.4L) * sine(l - 2 * d) + Real(2369.9L) * sine(2 * d) +
                       Real(769.0L) * sine(2 * l) - Real(669.0L) * sine(m) - Real(411.6L) * sine(2 * f) -
                       Real(212.0L) * sine(2 * l - 2 * d) - Real(206.0L) * sine(l + m - 2 * d) +
                       Real(192.0L) * sine(l + 2 * d) - Real(165.0L) * sine(m - 2 * d) + Real(148.0L) * sine(l - m) -
                       Real(125.0L) * sine(d) - Real(110.0L) * sine(l + m) - Real(55.0L) * sine(2 * f - 2 * d) -
                       Real(45.0L) * sine(l + 2 * f) + Real(40.0L) * sine(l - 2 * f);
    const Real nodeTerms = Real(5392.0L) * sine(2 * f - 2 * d) - Real(541.0L) * sine(m) - Real(442.0L) * sine(2 * d) +
                           Real(423.0L) * sine(2 * f) - Real(291.0L) * sine(2 * l - 2 * f);
    return {(meanLongitude + terms) / 3600, (node + nodeTerms) / 3600, node / 3600};
}

// The heliocentric state of a body with the corrections of its series.
template <class Real>
HeliocentricState<Real> correctedState(const OrbitalElements<Real>& body, Real t) {
    HeliocentricState<Real> s = heliocentricState(body, t);
    if (const PlanetCorrections<Real>* c = correctionsOf<Real>(body.point)) {
        s.y += seriesAt(c->y, t);
        s.x += seriesAt(c->x, t);
        s.z += seriesAt(c->z, t);
    }
    return s;
}

// The geocentric longitude of a body (the Sun from the Earth's own state), tropical,
// degrees (not reduced), corrected for light time; rate: its motion, radians per day.
template <class Real>
Real apparentLongitude(const OrbitalElements<Real>& body, const HeliocentricState<Real>& s,
                       const HeliocentricState<Real>& earth, Real& rate) {
    Real distance, longitude;  // AU, degrees
    if (body.point == Sun) {
        // The Sun is seen in the direction opposite to the Earth's.
        rate = (s.x * s.vy - s.y * s.vx) / (s.x * s.x + s.y * s.y);
        distance = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        longitude = quadrantAngle(s.y, s.x) * degreesPerRadian<Real> + 180;
    } else {
        const Real x = s.x - earth.x, y = s.y - earth.y, z = s.z - earth.z;
        const Real vx = s.vx - earth.vx, vy = s.vy - earth.vy;
        rate = (x * vy - y * vx) / (x * x + y * y);
        distance = std::sqrt(x * x + y * y + z * z);
        longitude = quadrantAngle(y, x) * degreesPerRadian<Real>;
    }
    // The body is seen where it was one light time earlier.
    longitude -= distance * lightDaysPerUnit<Real> * rate * lightTimeDegrees<Real>;
    return longitude;
}

template <class Real>
void storePoint(ChartRecord& chart, ExactLongitudes* exact, int point, Real tropicalDegrees, Real ayanamsa) {
    chart.points[point] = storedLongitude(tropicalDegrees, ayanamsa);
    if (exact) exact->points[point] = static_cast<double>(normaliseDegrees(tropicalDegrees + ayanamsa));
}

}  // namespace

template <class Real>
std::int32_t hypotheticalLongitude(int baseCentidegrees, int rateCentidegreesPerYear, int day, int month, int year,
                                   Real ayanamsa) {
    // In 360ths of a year and 360ths of a hundredth of a degree everything is a
    // whole number, so a value exactly half way between two hundredths is seen as
    // such and goes up.
    const long long yearParts = 360LL * (year - 1800) + 30LL * month + day;
    const long long scaled = 360LL * baseCentidegrees + rateCentidegreesPerYear * yearParts;
    if (ayanamsa == 0) return static_cast<std::int32_t>((floorMod(scaled, 360LL * 36000) + 180) / 360);
    return storedLongitude(static_cast<Real>(scaled) / 36000, ayanamsa);
}

template <class Real>
Real bodyLongitude(PointIndex body, Real t) {
    if (body == Moon || body == Node || body == MeanNode) {
        const MoonAndNodes<Real> m = moonAndNodes(t);
        return normaliseDegrees(body == Moon ? m.moon : body == Node ? m.node : m.meanNode);
    }
    const HeliocentricState<Real> earth = correctedState(orbitalElements<Real>[0], t);
    Real rate;
    for (const OrbitalElements<Real>& elements : orbitalElements<Real>) {
        if (elements.point != body) continue;
        const HeliocentricState<Real> s = body == Sun ? earth : correctedState(elements, t);
        return normaliseDegrees(apparentLongitude(elements, s, earth, rate));
    }
    return 0;
}

template <class Real>
void computePlanets(ChartRecord& chart, Real t, Real ayanamsa, ExactLongitudes* exact) {
    chart.retrogradeMask = 0;

    HeliocentricState<Real> earth{};
    for (const OrbitalElements<Real>& body : orbitalElements<Real>) {
        const HeliocentricState<Real> s = correctedState(body, t);
        if (body.point == Sun) earth = s;
        Real rate;  // radians per day
        const Real longitude = apparentLongitude(body, s, earth, rate);
        storePoint(chart, exact, body.point, longitude, ayanamsa);
        if (rate < 0 && body.point != Sun) chart.retrogradeMask |= 1 << body.point;
    }

    const MoonAndNodes<Real> m = moonAndNodes(t);
    storePoint(chart, exact, MeanNode, m.meanNode, ayanamsa);
    storePoint(chart, exact, Moon, m.moon, ayanamsa);
    storePoint(chart, exact, Node, m.node, ayanamsa);

    const struct {
        PointIndex point;
        int base, rate;
    } hypotheticals[] = {{Persephone, 23500, 60}, {Hermes, 8500, 50}, {Demeter, 20000, 40}};
    for (const auto& h : hypotheticals) {
        chart.points[h.point] = hypotheticalLongitude(h.base, h.rate, chart.day, chart.month, chart.year, ayanamsa);
        if (exact) {
            const long long yearParts = 360LL * (chart.year - 1800) + 30LL * chart.month + chart.day;
            const double scaled = 360.0 * h.base + double(h.rate) * double(yearParts);
            exact->points[h.point] = static_cast<double>(normaliseDegrees(scaled / 36000 + double(ayanamsa)));
        }
    }
}

template std::int32_t hypotheticalLongitude<double>(int, int, int, int, int, double);
template std::int32_t hypotheticalLongitude<long double>(int, int, int, int, int, long double);
template void computePlanets<double>(ChartRecord&, double, double, ExactLongitudes*);
template void computePlanets<long double>(ChartRecord&, long double, long double, ExactLongitudes*);
template double bodyLongitude<double>(PointIndex, double);
template long double bodyLongitude<long double>(PointIndex, long double);

}  // namespace generic

}  // namespace velmaroon
