#pragma once
// The settings profile: the program's options and the main window's position
// and size, kept in the profile file velto.ini of the data folder between runs.
//
// Each option is written in one place: its field with its default in Settings,
// and right below it its row of settingsKeys, which gives the application and
// key it is kept under and how it is stored. Reading, writing and the merged
// save of two sessions all go through that one table; see docs/ARCHITECTURE.md
// for the steps of adding an option.
//
// Integers are stored as little-endian bytes, each the size of its field (16-bit
// signed unless the field is wider); texts followed by one zero byte. A value is
// used only when its size is exactly that; otherwise the field keeps its default.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/chart_record.h"
#include "base/profile.h"
#include "base/strings.h"

namespace velmaroon {

// The profile's file name inside the data folder.
inline constexpr const char* settingsFileName = "velto.ini";

// The number of orbs and wheel line types kept per aspect row; the 13th of each
// is never stored.
inline constexpr int settingsAspectRows = 13;

// The minor aspects and the points with an extra orb (the Sun and the Moon),
// each kept under keys of their own beside the orbs of the aspect rows.
inline constexpr int settingsMinorAspects = 6;
inline constexpr int settingsExtraOrbPoints = 2;

// Everything the profile keeps, with the defaults of a first start (the orbs all
// zero: not yet set).
struct Settings {
    std::int16_t settingsVersion = 25;  // a stored profile must carry this version
    std::int16_t savedX = 0;            // main-window position and size
    std::int16_t savedY = 0;
    std::int16_t savedWidth = 0;
    std::int16_t savedHeight = 0;
    std::int16_t showHypotheticals = 0;
    std::int16_t wheelPlanetAspectsOnly = 0;
    std::int32_t houseSystem = Placidus;  // same layout as ChartRecord::houseSystem
    std::int16_t solarArcMethod = 0;
    std::int16_t precessedReturns = 0;
    std::int16_t progressedHouses = 0;  // 0 angles and cusps from the directed MC, 1 from the progressed moment
    std::int16_t colourMode = 1;
    std::int16_t zoneRules = 1;  // 1 new places from the atlas, zone offsets from the time-zone
                                 // rules of the date; 0 only velto.loc and what is typed
    String editorProgram = "E.EXE";
    std::int16_t showExtraPoints = 0;  // 1: Chiron and Lilith in the views ("Chiron en Lilith")
    std::int16_t ephemeris = 0;        // 0 the own theories, 1 Swiss Ephemeris (Ephemeris of chart_record.h)
    std::int16_t harmonicNumber = 1;
    std::int16_t relationshipMethod = 0;                    // 1 composite, 0 relationship chart
    std::int16_t orbs[settingsAspectRows] = {};             // the program fills them from the aspect table
    std::int16_t aspectLineTypes[settingsAspectRows] = {};  // wheel line type per aspect kind, set at start
    std::int16_t minorAspects = 0;  // 1: the six minor aspects are searched and shown beside the others
    // Orbs of the minor aspects (semi-sextile, quincunx, semi-square,
    // sesquiquadrate, quintile, bi-quintile), 1/100 degree; those of the aspect set.
    std::int16_t minorOrbs[settingsMinorAspects] = {200, 300, 200, 200, 200, 200};
    std::int16_t extraOrbs[settingsExtraOrbPoints] = {};  // added to the orbs of the Sun's and the Moon's aspects
    String mapBitmapFile = "*";                           // "*": the built-in map
    std::int16_t mapExtent[4] = {-192, -452, 3230, 3035};
    // The transits: how far (1/100 degree) a transiting body may stand from the
    // exact aspect for the transit to count, before and after it.
    std::int16_t transitOrb = 100;
    std::int16_t transitBodies =
        0x03FD;                          // the bodies the transit views show: bits of Sun, Moon, Mercury .. Pluto, Node
    std::int16_t transitAspects = 0x1F;  // and the aspects: bits of 0, 60, 90, 120 and 180 degrees
    // "Eigen woonplaats": the user's own place, for the local times of the transits
    // and for "Nu"; an empty name: none (the natal place is taken).
    String homePlace = "";
    std::int16_t homeLatitude = 0;    // arc minutes, north positive
    std::int16_t homeLongitude = 0;   // arc minutes, west positive
    std::int16_t homeZoneOffset = 0;  // minutes, the program's sign; used when homeZone is empty
    String homeZone = "";             // the IANA zone of the place, "Europe/Amsterdam"

    friend bool operator==(const Settings&, const Settings&) = default;
};

// How one key of the profile is kept.
struct SettingsKey {
    // The version and the window's frame decide whether a profile is this
    // program's; the options follow them.
    enum class Part { Version, Window, Option };

    const char* application;
    const char* key;  // nullptr: the name of the map's bitmap (the map's edges, one set per bitmap)
    Part part;
    // Kept as one option with the key above it in the merged save of two
    // sessions: the map's edges go with its picture.
    bool withKeyAbove;
    bool (*read)(ProfileHandle, const String& application, const String& key, Settings&);
    void (*write)(ProfileHandle, const String& application, const String& key, const Settings&);
    bool (*same)(const Settings&, const Settings&);
    void (*copy)(const Settings& from, Settings& to);
};

namespace settings_detail {

template <auto field>
using FieldType = std::remove_reference_t<decltype(std::declval<Settings&>().*field)>;

// A number, a text, or the first `stored` numbers of an array (the whole field
// takes part in the merged save).
template <auto field, int stored>
bool read(ProfileHandle h, const String& application, const String& key, Settings& s) {
    using T = FieldType<field>;
    if constexpr (std::is_same_v<T, String>) return readTexts(h, application, key, &(s.*field), 1) == 0;
    else if constexpr (std::is_array_v<T>)
        return readNumbers(h, application, key, s.*field, sizeof((s.*field)[0]), stored) == 0;
    else return readNumbers(h, application, key, &(s.*field), sizeof(T), 1) == 0;
}

template <auto field, int stored>
void write(ProfileHandle h, const String& application, const String& key, const Settings& s) {
    using T = FieldType<field>;
    if constexpr (std::is_same_v<T, String>) writeTexts(h, application, key, &(s.*field), 1);
    else if constexpr (std::is_array_v<T>) writeNumbers(h, application, key, s.*field, sizeof((s.*field)[0]), stored);
    else writeNumbers(h, application, key, &(s.*field), sizeof(T), 1);
}

template <auto field>
bool same(const Settings& a, const Settings& b) {
    if constexpr (std::is_array_v<FieldType<field>>)
        return std::equal(std::begin(a.*field), std::end(a.*field), std::begin(b.*field));
    else return a.*field == b.*field;
}

template <auto field>
void copy(const Settings& from, Settings& to) {
    if constexpr (std::is_array_v<FieldType<field>>)
        std::copy(std::begin(from.*field), std::end(from.*field), std::begin(to.*field));
    else to.*field = from.*field;
}

template <auto field, int stored = 1>
constexpr SettingsKey key(const char* application, const char* name, SettingsKey::Part part = SettingsKey::Part::Option,
                          bool withKeyAbove = false) {
    return {application, name, part, withKeyAbove, read<field, stored>, write<field, stored>, same<field>, copy<field>};
}

}  // namespace settings_detail

// Every key of the profile, in the order a new profile is written. The 13th orb
// and line type are never stored. The map's edges are kept under the bitmap's own
// name ("*" for the built-in map), so that each bitmap keeps its own.
inline constexpr SettingsKey settingsKeys[] = {
    settings_detail::key<&Settings::savedX>("Positie", "X", SettingsKey::Part::Window),
    settings_detail::key<&Settings::savedY>("Positie", "Y", SettingsKey::Part::Window),
    settings_detail::key<&Settings::savedWidth>("Positie", "W", SettingsKey::Part::Window),
    settings_detail::key<&Settings::savedHeight>("Positie", "H", SettingsKey::Part::Window),
    settings_detail::key<&Settings::showHypotheticals>("Options", "Hypoth"),
    settings_detail::key<&Settings::wheelPlanetAspectsOnly>("Options", "Plasp"),
    settings_detail::key<&Settings::houseSystem>("Options", "Huis"),
    settings_detail::key<&Settings::solarArcMethod>("Options", "Solar"),
    settings_detail::key<&Settings::precessedReturns>("Options", "Precessed"),
    settings_detail::key<&Settings::progressedHouses>("Options", "ProgHuizen"),
    settings_detail::key<&Settings::zoneRules>("Options", "Tijdzones"),
    settings_detail::key<&Settings::colourMode>("Options", "Kleurmode"),
    settings_detail::key<&Settings::editorProgram>("Options", "Editor"),
    settings_detail::key<&Settings::showExtraPoints>("Options", "ChironLilith"),
    settings_detail::key<&Settings::ephemeris>("Options", "Efemeride"),
    settings_detail::key<&Settings::minorAspects>("Options", "KleineAsp"),
    settings_detail::key<&Settings::harmonicNumber>("Param", "Harms"),
    settings_detail::key<&Settings::relationshipMethod>("Param", "Relatie"),
    settings_detail::key<&Settings::orbs, settingsAspectRows - 1>("Aspect", "Range"),
    settings_detail::key<&Settings::aspectLineTypes, settingsAspectRows - 1>("Aspect", "LineType"),
    settings_detail::key<&Settings::minorOrbs, settingsMinorAspects>("Aspect", "KleinRange"),
    settings_detail::key<&Settings::extraOrbs, settingsExtraOrbPoints>("Aspect", "ZonMaan"),
    settings_detail::key<&Settings::mapBitmapFile>("Map", "Bitmap"),
    settings_detail::key<&Settings::mapExtent, 4>("Map", nullptr, SettingsKey::Part::Option, true),
    settings_detail::key<&Settings::transitOrb>("Transit", "Orb"),
    settings_detail::key<&Settings::transitBodies>("Transit", "Planeten"),
    settings_detail::key<&Settings::transitAspects>("Transit", "Aspecten"),
    settings_detail::key<&Settings::homePlace>("Woonplaats", "Naam"),
    settings_detail::key<&Settings::homeLatitude>("Woonplaats", "Breedte"),
    settings_detail::key<&Settings::homeLongitude>("Woonplaats", "Lengte"),
    settings_detail::key<&Settings::homeZoneOffset>("Woonplaats", "Zone"),
    settings_detail::key<&Settings::homeZone>("Woonplaats", "Tijdzone"),
    settings_detail::key<&Settings::settingsVersion>("Version", "No", SettingsKey::Part::Version),
};

// Gives orbs not yet set (all 0) the aspect table's before they are used or
// written. The program passes fillUnsetOrbs of the aspect table, which lives in
// a layer above this one.
using RebuildAspectBands = void (*)(std::int16_t (&orbs)[settingsAspectRows]);

// Reads the profile at profilePath into settings; called once at start-up, with
// settings holding the defaults. Nothing is used unless the profile carries
// version settingsVersion; loading stops before any option when one of the four
// "Positie" keys is missing. Ends with rebuildBands (when given), so that a
// profile without orbs leaves them set. A missing, empty, damaged or foreign profile
// leaves every default in place.
void loadSettings(Settings& settings, const std::string& profilePath, RebuildAspectBands rebuildBands);

// The main window's frame on the screen: lower left corner and size, device units.
struct WindowFrame {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// Writes settings and the main window's frame to the profile at profilePath;
// called once when the program ends. rebuildBands (when given) runs before the
// orbs are written. With atStart (the settings this session read at its start),
// only the options this session changed are written: every other one takes the
// value the profile holds now (see mergedSettings), so that an option another
// session on the same data folder changed and saved meanwhile is kept; settings
// then holds what was written. Returns 0 when the profile was saved, otherwise the error
// number (errno) that stopped it: EACCES or EROFS for a folder that may not be
// written, ENOSPC or EFBIG for a full disk, ENOENT for a missing folder, EISDIR
// when the profile is no file (a folder), EIO when the system gave no reason. A
// failed save leaves the profile file as it was.
int saveSettings(Settings& settings, const std::string& profilePath, const WindowFrame& window,
                 RebuildAspectBands rebuildBands, const Settings* atStart = nullptr);

// The settings a session that started with atStart and ends with now saves over
// a profile that holds onDisk: each option of now that differs from atStart (this
// session changed it), every other option from onDisk. The map picture and its
// edges count as one option. The version and the window's frame come from now.
// Started with house system Placidus and harmonic 1, ending with harmonic 5, over
// a profile that another session saved with Koch: Koch and harmonic 5.
Settings mergedSettings(const Settings& atStart, const Settings& now, const Settings& onDisk);

// How the options ask for charts to be computed: the person commands and the
// options dialog give every chart they compute these choices (velmaroon-cli
// reads its own fields "ephemeris" and "showExtraPoints"). A stored ephemeris
// other than 1 is the own theories; Chiron and Lilith are computed when the
// views show them.
inline ChartChoices chartChoicesOf(const Settings& settings) {
    ChartChoices choices;
    choices.ephemeris = settings.ephemeris == 1 ? Ephemeris::Swiss : Ephemeris::Own;
    choices.extraPoints = settings.showExtraPoints == 1;
    return choices;
}

}  // namespace velmaroon
