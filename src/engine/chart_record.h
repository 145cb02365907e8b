#pragma once
// One chart: the birth data that the dialogs fill and everything computeChart
// derives from them. Every stored angle is a longitude in hundredths of a degree
// (0 = 0° Aries, 36000 = a full circle).
#include <cstdint>

#include "base/strings.h"

namespace velmaroon {

// Index into ChartRecord::points. The table index of point j is 15 + j.
enum PointIndex : int {
    Sun = 0,
    Moon = 1,
    Mercury = 2,
    Venus = 3,
    Mars = 4,
    Jupiter = 5,
    Saturn = 6,
    Uranus = 7,
    Neptune = 8,
    Pluto = 9,
    Persephone = 10,
    Hermes = 11,
    Demeter = 12,
    Node = 13,  // true lunar node
    Ascendant = 14,
    Midheaven = 15,  // MC
    EastPoint = 16,
    Vertex = 17,
    Pars = 18,      // part of fortune
    MeanNode = 19,  // mean lunar node
};
inline constexpr int pointCount = 20;

// Points computed besides the twenty when the options ask for them, by index into
// ChartRecord::extraPoints. Chiron needs an ephemeris that holds it; Lilith is
// the mean lunar apogee.
enum ExtraPointIndex : int {
    Chiron = 0,
    Lilith = 1,
};
inline constexpr int extraPointCount = 2;

// Bits 0-3 of the houseSystem word.
enum HouseSystem : int {
    Meridian = 0,
    Regiomontanus = 1,
    Porphyry = 2,
    Equal = 3,
    Morinus = 4,
    Koch = 5,
    Topocentric = 6,
    Campanus = 7,
    Placidus = 8,
};
inline constexpr int houseSystemCount = 9;

// Sentinels of birth data that has not been entered.
inline constexpr std::int16_t noPerson = -1;    // in day
inline constexpr std::int16_t notSet = 30000;   // in localTime, latitude, longitude, zoneOffset
inline constexpr std::int16_t validStatus = 5;  // in status

// Entered values lie inside these bounds, notSet outside: a latitude or longitude
// of 20000 arc minutes or more (333 degrees) and a zone offset or local time of
// 1500 minutes (25 hours) or more are not set.
inline constexpr int coordinateBound = 20000;  // arc minutes
inline constexpr int minutesBound = 1500;      // minutes: zoneOffset, localTime
constexpr bool isCoordinateSet(int arcMinutes) { return arcMinutes < coordinateBound && arcMinutes > -coordinateBound; }
constexpr bool isZoneSet(int minutes) { return minutes < minutesBound && minutes > -minutesBound; }
constexpr bool isTimeSet(int minutes) { return minutes < minutesBound; }

// What a chart is, for its heading: a person's birth chart, or a chart cast from
// one (progressed, return) or from two (composite, relationship chart). Whatever
// casts a chart sets it; copying a chart copies it.
enum class ChartKind : std::int8_t {
    Natal = 0,
    Progressed = 1,
    SolarReturn = 2,
    LunarReturn = 3,
    Composite = 4,
    Relationship = 5,
};

struct ChartRecord {
    String name;                          // person's name
    std::int16_t day = noPerson;          // 1..31; -1: no person entered
    std::int16_t month = 0;               // 1..12
    std::int16_t year = 0;                // in full (1950, not 50)
    std::int16_t localTime = notSet;      // minutes after midnight
    String place;                         // place name
    std::int16_t latitude = notSet;       // arc minutes, north positive
    std::int16_t longitude = notSet;      // arc minutes, west positive, east negative
    std::int16_t zoneOffset = notSet;     // minutes: Greenwich time = localTime + zoneOffset
    std::int32_t houseSystem = Placidus;  // bits 0-3 house system, bits 8-14 set: sidereal
    char sex = 0;                         // 'M' or 'V'

    double julianCenturies = 0;  // T: Julian centuries of 36525 days from JD 2415020.0
    double obliquity = 0;        // obliquity of the ecliptic, radians
    double gmtHours = 0;         // Greenwich time, hours, not reduced to 0..24
    double ramc = 0;             // local sidereal time as an angle, radians, 0..2π
    double latitudeRadians = 0;  // latitude, radians

    std::int32_t cusps[15] = {};           // cusp k at entry k (1..12); 0, 13 and 14 unused
    std::int32_t points[pointCount] = {};  // by PointIndex
    std::int32_t retrogradeMask = 0;       // bit j: points[j] is retrograde (only 2..9 are ever set)
    // The extra points, stored as points are; bit j of extraKnown: extraPoints[j]
    // was computed (0 when the options did not ask for it or the ephemeris lacks it),
    // bit j of extraRetrograde: it is retrograde.
    std::int32_t extraPoints[extraPointCount] = {};
    std::int8_t extraKnown = 0;
    std::int8_t extraRetrograde = 0;
    std::int16_t status = 0;  // 5 = computed and valid
    ChartKind kind = ChartKind::Natal;
    String pairNames;  // composite and relationship chart: "Anna en Jan"

    friend bool operator==(const ChartRecord&, const ChartRecord&) = default;
};

namespace generic {

// The derived times and angles of one chart in the computing type, with the
// sidereal correction it was computed with (see chart.h).
template <class Real>
struct ChartAngles {
    Real julianCenturies = 0;
    Real obliquity = 0;
    Real gmtHours = 0;
    Real ramc = 0;
    Real latitudeRadians = 0;
    Real ayanamsa = 0;  // degrees
};

}  // namespace generic

// The house system index of a houseSystem word (bits 0-3).
inline int houseSystemOf(std::int32_t word) { return word & 0x0F; }
// True when the word asks for the sidereal zodiac (any of bits 8-14).
inline bool isSidereal(std::int32_t word) { return (word & 0x7F00) != 0; }

}  // namespace velmaroon
