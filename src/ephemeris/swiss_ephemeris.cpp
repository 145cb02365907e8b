#include "ephemeris/swiss_ephemeris.h"

#include <cmath>
#include <cstring>

#include <swephexp.h>

namespace velmaroon {

namespace {

// The library reads its folder when it is first asked for a body: until the
// program names one, it would look in the current directory first.
bool folderSet = false;

void useFolder(const char* folder) {
    char path[AS_MAXCH] = {};
    std::strncpy(path, folder && *folder ? folder : swissDataFolder, sizeof path - 1);
    swe_set_ephe_path(path);
    folderSet = true;
}

void ensureFolder() {
    if (!folderSet) useFolder(nullptr);
}

int libraryBody(SwissBody body) {
    switch (body) {
    case SwissBody::Sun: return SE_SUN;
    case SwissBody::Moon: return SE_MOON;
    case SwissBody::Mercury: return SE_MERCURY;
    case SwissBody::Venus: return SE_VENUS;
    case SwissBody::Mars: return SE_MARS;
    case SwissBody::Jupiter: return SE_JUPITER;
    case SwissBody::Saturn: return SE_SATURN;
    case SwissBody::Uranus: return SE_URANUS;
    case SwissBody::Neptune: return SE_NEPTUNE;
    case SwissBody::Pluto: return SE_PLUTO;
    case SwissBody::TrueNode: return SE_TRUE_NODE;
    case SwissBody::MeanNode: return SE_MEAN_NODE;
    case SwissBody::Chiron: return SE_CHIRON;
    case SwissBody::MeanApogee: return SE_MEAN_APOG;
    }
    return SE_SUN;
}

}  // namespace

void setSwissDataFolder(const char* folder) {
    // Closing drops the files the library holds open and its caches of them.
    swe_close();
    useFolder(folder);
}

BodyPosition swissPosition(SwissBody body, double julianDayUT) {
    ensureFolder();
    double x[6] = {};
    char error[AS_MAXCH] = {};
    // Geocentric, apparent (light time, aberration, deflection), true equinox
    // and ecliptic of date: the library's default with the speed asked for.
    const int flags = swe_calc_ut(julianDayUT, libraryBody(body), SEFLG_SWIEPH | SEFLG_SPEED, x, error);
    BodyPosition p;
    if (flags < 0 || !std::isfinite(x[0])) return p;
    p.known = true;
    // The mean node and the mean apogee are formulas and need no file.
    const bool formula = body == SwissBody::MeanNode || body == SwissBody::MeanApogee;
    p.fromFiles = formula || (flags & SEFLG_SWIEPH) != 0;
    p.longitude = x[0];
    p.speed = x[3];
    return p;
}

bool swissBodyOf(int point, SwissBody& body) {
    if (point >= Sun && point <= Pluto) body = static_cast<SwissBody>(point);
    else if (point == Node) body = SwissBody::TrueNode;
    else if (point == MeanNode) body = SwissBody::MeanNode;
    else return false;
    return true;
}

SwissSky swissSky(double julianDayUT) {
    ensureFolder();
    double x[6] = {};
    char error[AS_MAXCH] = {};
    swe_calc_ut(julianDayUT, SE_ECL_NUT, 0, x, error);
    SwissSky sky;
    sky.trueObliquity = x[0];
    sky.siderealDegrees = swe_degnorm(swe_sidtime(julianDayUT) * 15);
    return sky;
}

double swissAyanamsa(SwissAyanamsa mode, double julianDayUT) {
    ensureFolder();
    swe_set_sid_mode(static_cast<int>(mode), 0, 0);
    double ayanamsa = 0;
    char error[AS_MAXCH] = {};
    swe_get_ayanamsa_ex_ut(julianDayUT, SEFLG_SWIEPH, &ayanamsa, error);
    return ayanamsa;
}

}  // namespace velmaroon
