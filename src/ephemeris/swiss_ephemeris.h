#pragma once
// The Swiss Ephemeris library (Astrodienst; Debian's libswe-dev): the apparent
// geocentric position of one body at a moment, with its data files of
// swe-basic-data (planets, Moon and the main asteroids, Chiron among them, for
// 1800-2400 from the JPL ephemeris) where they hold the date, and the library's
// analytical theory (Moshier's) elsewhere. The library keeps global state (its
// file handles and caches, the folder it reads), so every call of the program
// goes through this file, from one thread at a time.
#include "engine/chart_record.h"

namespace velmaroon {

// The folder of swe-basic-data's files, where the library looks unless told
// otherwise.
inline constexpr const char* swissDataFolder = "/usr/share/libswe/ephe";

// Points the library at another folder of data files (a folder without them
// makes it compute every body by Moshier's theory and lose Chiron); nullptr or
// "" goes back to swissDataFolder. The tests use it; the program never does.
void setSwissDataFolder(const char* folder);

// A body the library computes, as the program names it.
enum class SwissBody : int {
    Sun,
    Moon,
    Mercury,
    Venus,
    Mars,
    Jupiter,
    Saturn,
    Uranus,
    Neptune,
    Pluto,
    TrueNode,    // the true (osculating) lunar node
    MeanNode,    // the mean lunar node
    Chiron,      // only from the data file of the asteroids, 1800-2400 in swe-basic-data
    MeanApogee,  // the mean lunar apogee (Lilith)
};

// The position of a body at a moment: the apparent geocentric ecliptic
// longitude referred to the true equinox of date (the convention of every chart
// of the program), and its speed.
struct BodyPosition {
    bool known = false;      // false: the library could not compute it (Chiron without its file)
    bool fromFiles = false;  // from the data files; false: from Moshier's theory
    double longitude = 0;    // degrees [0, 360)
    double speed = 0;        // degrees a day; negative while the body is retrograde
};

// The position of a body at a Julian day in universal time: the library turns
// it into dynamical time with its own ΔT.
// The Sun at JD 2433414.0625 (12 May 1950, 13:30 UT): 51.2473, 0.9655 a day.
BodyPosition swissPosition(SwissBody body, double julianDayUT);

// The body of a point of the chart record: Sun..Pluto, the true node (Node) and
// the mean node; false for the other points, which the library does not give.
bool swissBodyOf(int point, SwissBody& body);

// The library's angles of a moment: the true obliquity of the ecliptic and the
// Greenwich apparent sidereal time, both degrees.
struct SwissSky {
    double trueObliquity = 0;
    double siderealDegrees = 0;  // apparent sidereal time at Greenwich as an angle, [0, 360)
};
SwissSky swissSky(double julianDayUT);

// The ayanamsas of the library that the program's zodiacs correspond to, by the
// library's numbers of them (SE_SIDM_...).
enum class SwissAyanamsa : int {
    FaganBradley = 0,
    Lahiri = 1,
    Raman = 3,
    Krishnamurti = 5,
    GalacticCentre = 17,  // the galactic centre at 0° Sagittarius
};

// An ayanamsa of the library at a moment, degrees, with nutation: a tropical
// longitude less this is the library's sidereal longitude in that mode.
// Fagan-Bradley on 12 May 1950, 13:30 UT: about 24.0462.
double swissAyanamsa(SwissAyanamsa ayanamsa, double julianDayUT);

}  // namespace velmaroon
