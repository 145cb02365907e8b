#pragma once
// The settings profile: the program's options and the main window's position
// and size, kept in the profile file velto.ini of the data folder between runs.
//
//   application  key                      bytes  field
//   "Version"    "No"                     2      must equal settingsVersion (25)
//   "Positie"    "X" "Y" "W" "H"          2 each savedX, savedY, savedWidth, savedHeight
//   "Options"    "Hypoth"                 2      showHypotheticals
//                "Plasp"                  2      wheelPlanetAspectsOnly
//                "Huis"                   4      houseSystem
//                "Solar"                  2      solarArcMethod
//                "Precessed"              2      precessedReturns
//                "ProgHuizen"             2      progressedHouses (a profile without it keeps 0)
//                "Tijdzones"              2      zoneRules (a profile without it keeps 1)
//                "Kleurmode"              2      colourMode
//                "Editor"                 n + 1  editorProgram, zero-terminated
//   "Param"      "Harms"                  2      harmonicNumber
//                "Relatie"                2      relationshipMethod
//   "Aspect"     "Range"                  24     orbs 0..11
//                "LineType"               24     aspectLineTypes 0..11
//   "Map"        "Bitmap"                 n + 1  mapBitmapFile, zero-terminated
//                <the bitmap file name>   8      mapExtent, so each bitmap keeps its own
//
// Integers are stored as little-endian bytes (16-bit signed unless said). A value
// is used only when its size is exactly the one above; otherwise the field keeps
// its default.
#include <cstdint>
#include <string>

#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The profile's file name inside the data folder.
inline constexpr const char* settingsFileName = "velto.ini";

// The number of orbs and wheel line types kept per aspect row; the 13th of each
// is never stored.
inline constexpr int settingsAspectRows = 13;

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
    std::int16_t harmonicNumber = 1;
    std::int16_t relationshipMethod = 0;                    // 1 composite, 0 relationship chart
    std::int16_t orbs[settingsAspectRows] = {};             // the program fills them from the aspect table
    std::int16_t aspectLineTypes[settingsAspectRows] = {};  // wheel line type per aspect kind, set at start
    String mapBitmapFile = "*";                             // "*": the built-in map
    std::int16_t mapExtent[4] = {-192, -452, 3230, 3035};

    friend bool operator==(const Settings&, const Settings&) = default;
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

}  // namespace velmaroon
