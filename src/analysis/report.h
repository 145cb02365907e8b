#pragma once
// The text report of a chart: zodiac and house system, the birth data, the twelve
// house cusps laid out around a square, the positions of the planets and points,
// and a triangular grid of the main points with their aspects above the diagonal
// and their midpoints below it. Everything is drawn in the stroke font at fixed
// places of the 720 x 600 virtual page.
#include <cstdint>

#include "graphics/wheel.h"
#include "base/strings.h"
#include "aspects/aspects.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"

namespace velmaroon {

// The heading of a chart, for the wheel, the report and the printed page. The title
// names the person (the two persons of a composite or relationship chart; the
// caption of a progressed or return chart, which names its kind) and the kind of chart; the details give
// the date, time, place and coordinates the chart is cast for, leaving out what is
// not set. "Anna" born 12 May 1950 at 14:30 in Utrecht gives "Anna - Geboortehoroscoop"
// and "12 Mei 1950  02:30 Pm  Utrecht  52'05N 05'07O" (date and time in the
// program's own text forms). Accented letters of names and places are plain. A
// relationship chart's time and place are marked as the means of the two births:
// "gemiddelde tijd" after the time, "gemiddelde plaats" for the place.
ChartHeading chartHeading(const ChartRecord& chart, const String (&monthNames)[12]);

// The Dutch name of a kind of chart: Natal gives "Geboortehoroscoop".
const char* chartKindName(ChartKind kind);

// The decimal text of n with a leading blank below 10: 7 gives " 7", 12 gives "12".
// Negative numbers get no blank: -3 gives "-3".
String padBlank2(std::int16_t n);

// A longitude brought into 0..35999 (1/100 degree). The engine rounds 359.996°
// up to 36000, which is 0° Aries: 36000 gives 0, -100 gives 35900.
std::int32_t oneCircle(std::int32_t longitude);

// The position of a longitude (1/100 degree, 0..35999): degree within the sign as
// padBlank2, a blank, the sign symbol (code 150 + sign), a blank and the rounded
// arc minutes as two digits. 12345 (123.45°) gives " 3", blank, the Leo symbol,
// blank, "27". Minutes round half up but never reach 60: 2999 gives "29 <Aries> 59".
// A longitude outside one circle is first brought into it (36000 shows as 0° Aries).
String positionText(std::int32_t longitude);

// The midpoint of two longitudes (1/100 degree) on the shorter arc, taken exactly
// and then rounded half up to the hundredth: the mean of the two, moved half a
// circle when they lie more than 18000 apart. 35000 and 1000 give 0; 1000 and 2000
// give 1500; 14533 and 14533 give 14533; 1 and 2 give 2 (1.5 rounded up); 35999
// and 2 give 1 (0.005° past 0° Aries); two longitudes exactly 18000 apart give
// their plain mean (9000 for 0 and 18000). Longitudes outside one circle are first
// brought into it; the result lies in 0..35999 (36000 and 36000 give 0).
std::int32_t midpointOf(std::int32_t p, std::int32_t q);

// The 13 points of the report's aspect and midpoint grid, in grid order: Sun to
// Pluto, the Node, the Vertex and the Pars.
inline constexpr int reportGridPoints[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 17, 18};

// Where house h (1..12) puts its cusp text and its number, in columns of 9 and
// rows of 20 virtual units: (col, row) is drawn at x = 9 col, y = 480 - 20 row.
struct ReportHousePlace {
    int cuspColumn, cuspRow;
    int numberColumn, numberRow;
};
inline constexpr ReportHousePlace reportHousePlaces[12] = {
    {1, 5, 10, 5},  {2, 6, 11, 6},  {3, 7, 12, 7},  {12, 8, 15, 7}, {21, 7, 18, 7}, {22, 6, 19, 6},
    {23, 5, 20, 5}, {22, 4, 19, 4}, {21, 3, 18, 3}, {12, 2, 15, 3}, {3, 3, 12, 3},  {2, 4, 11, 4},
};

// What the report shows besides the chart: the heading, the names of the chart's
// zodiac and house system, and the hypothetical points option. The zodiac line
// names the zodiac the positions were computed in; a house system above 9 is
// shown without a name (an empty houseSystemName).
struct ReportOptions {
    ChartHeading heading;
    std::string zodiacName;       // "Tropisch"
    std::string houseSystemName;  // "Placidus"
    bool showHypotheticals = false;
    AspectSet aspects;  // of the aspect grid
    // Chiron and Lilith (those the chart holds) on a line of their own under the
    // points, with chironMissingText where the chart lacks Chiron.
    bool showExtraPoints = false;
};
// The line of the report's heading that says what the positions came from, in
// the stroke font's bytes (degreeSign for °): "Swiss Ephemeris", "Swiss Ephemeris
// (Moshier)" when the library fell back on its analytical theory, a line saying
// that the own theories computed a year the library does not reach, and for the
// own theories at a date outside 1900-2000 how far they are off there (the
// largest difference from Swiss Ephemeris measured by bench/ephemeris_accuracy):
// "Eigen theorie: Neptunus tot 1,7` onnauwkeurig in 1800-1899". Empty for the
// own theories within 1900-2000, where the report stays as it always was.
std::string ephemerisNote(const ChartRecord& chart);

// Draws the report of chart on draw.target (nothing without a target). The target
// is expected to be cleared; its colour is left as it was found.
void drawReport(const DrawContext& draw, const ChartRecord& chart, const ReportOptions& options);

}  // namespace velmaroon
