#pragma once
// The chart wheel of a chart: the zodiac ring with degree ticks and sign symbols,
// the house cusps with their degrees, the house numbers in a ring of their own,
// the planets and points placed around the ring without overlapping, and the
// aspect lines inside the innermost circle. The Ascendant
// lies at the left and longitude increases counter-clockwise. All wheel angles are
// in hundredths of a degree measured from the Ascendant and resolved to whole
// degrees when drawn.
#include <cstdint>
#include <string>

#include "aspects/aspects.h"
#include "aspects/symbols.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"

namespace velmaroon {

// Centre and radii of the wheel, virtual units. From the outside in: the zodiac
// ring, a band just inside it for the degrees of the cusps, the points in two
// layers with their degree labels, the ring of the house numbers and, inside
// that, the circle where the aspect lines end.
inline constexpr VirtualPoint wheelCentre{320, 260};
inline constexpr int outerRingRadii[3] = {251, 250, 249};
inline constexpr int zodiacInnerRadii[2] = {200, 199};
inline constexpr int houseRingRadius = 107;
inline constexpr int aspectCircleRadius = 87;
inline constexpr int printedExtraRadii[3] = {252, 201, 106};  // drawn only on a printer page

// Where the symbols and labels stand: each is centred on the wheel point of its
// angle at these radii.
inline constexpr int cuspLabelRadius = 187;
inline constexpr int outerSymbolRadius = 163;
inline constexpr int innerSymbolRadius = 148;
inline constexpr int houseNumberRadius = 97;
inline constexpr int houseNumberPercent = 70;

// The virtual point at angle (1/100 degree from the Ascendant, truncated to whole
// degrees) and radius: x = 320 - r cos θ, y = 260 - r sin θ, truncated toward
// zero. Angle 0 lies left of the centre, 9000 below it, 18000 right of it.
// wheelPoint(0, 200) is (120, 260); wheelPoint(27050, 100) is (320, 360).
VirtualPoint wheelPoint(std::int32_t angle, int radius);

// One point placed on the wheel.
struct WheelEntry {
    int point = 0;                  // index into ChartRecord::points, 0..18, or an extra point 20, 21
    std::int32_t trueAngle = 0;     // from the Ascendant, where its pointer ends on the zodiac ring
    bool inner = false;             // inner layer (innerSymbolRadius) instead of outer
    std::int32_t displayAngle = 0;  // where its symbol is drawn; may pass 36000
};

inline constexpr int maxWheelEntries = 20;

// Spreading stops after this many sweeps even when the last one still moved a
// point: in a crowded layer neighbours can push one another back and forth by a
// hundredth of a degree for ever. A pair pushed apart settles within a few
// sweeps; ten points within 10° never settle, but after 100 sweeps (some 25,000
// comparisons, far below a millisecond) they stand 5.5° to 7° apart.
inline constexpr int maxSpreadSweeps = 100;

// Spread entries keep at least this far apart (1/100 degree), whatever their layer,
// so that no two symbols and no two degree labels touch; more where that is not
// enough.
inline constexpr std::int32_t minimumSymbolGap = 700;
inline constexpr std::int32_t maximumSymbolGap = 1400;  // 16 points at this gap still fit round the wheel

// Spreads n entries round the circle so that every two neighbours stand at least
// gap (1/100 degree) apart, and gap + 100 when one is in the outer layer and the
// other in the inner, where the outer one's label lies beside the inner one's
// symbol; each run of entries that stood too close is centred on the mean of
// their angles. Only displayAngle changes. Two entries at 1000 and 1200 with gap
// 700 end at 750 and 1450.
void keepApart(WheelEntry* entries, int n, std::int32_t gap);

struct WheelPlacement {
    WheelEntry entries[maxWheelEntries];
    int count = 0;                        // 13 without the hypothetical points, 16 with them
    int sweeps = 0;                       // spreading sweeps made
    std::int32_t gap = minimumSymbolGap;  // the least distance of any two entries, 1/100 degree
};

// The points of chart placed in layers and spread apart. The list is Sun..Pluto,
// the Node, Vertex and Pars, with Persephone, Hermes and Demeter after Pluto when
// showHypotheticals is set; Ascendant, MC and East point are cusp lines, not points,
// except in whole-sign houses, where the Ascendant and the MC follow the list as
// points. With showExtraPoints the extra points the chart holds (Chiron, Lilith)
// come last.
WheelPlacement placeWheelPoints(const ChartRecord& chart, bool showHypotheticals, bool showExtraPoints = false);

// The degree label of a placed point stands just inside its symbol: the degree
// within the sign over the arc minutes, in small text, the retrograde mark after
// the minutes of a retrograde point.
inline constexpr int outerLabelRadius = 138;
inline constexpr int innerLabelRadius = 123;
inline constexpr int labelPercent = 50;

// The degree label of a longitude (1/100 degree): the degree within its sign with
// the degree sign, and the arc minutes with "'". 12345 gives "3`" and "27'"
// (degreeSign stands for the degree sign).
struct DegreeLabel {
    std::string degrees;
    std::string minutes;
};
DegreeLabel degreeLabel(std::int32_t longitude);

// The label of point j of chart on the wheel: degreeLabel, with the retrograde mark
// (retrogradeGlyph) after the minutes when the chart marks the point retrograde.
DegreeLabel pointLabel(const ChartRecord& chart, int point);

// The heading above a chart on the wheel, the report and the printed page: who or
// what the chart is and its kind, and the date, time and place it is cast for.
// Texts in stroke-font bytes (user texts already plain); an empty text draws nothing.
struct ChartHeading {
    std::string title;    // "Anna - Geboortehoroscoop"
    std::string details;  // "12 Mei 1950  14:30  Utrecht  05'07 OL  52'05 NB"
};
inline constexpr int headingTitleY = 576;
inline constexpr int headingDetailsY = 554;
inline constexpr int headingTimeY = 532;  // the line of the Greenwich time and zone (universalTimeLine)
void drawChartHeading(const DrawContext& draw, const ChartHeading& heading);

// The strokes of a placed symbol, in virtual units: the glyph's bounding box.
struct VirtualBox {
    int left = 0, bottom = 0, right = 0, top = 0;
};
// The bounds of a stroke-font character's strokes relative to its pen.
VirtualBox glyphBounds(GlyphCode code);
// The two lines of a degree label centred on a point, in small text: the pens of
// the degrees above and of the minutes below, and the box of their strokes (the
// wheel and the bi-wheel lay their labels out alike).
struct LabelLayout {
    VirtualPoint top, bottom;
    VirtualBox box;
};
LabelLayout layoutLabel(VirtualPoint centre, const DegreeLabel& label);
void drawLabel(const DrawContext& draw, const LabelLayout& layout, const DegreeLabel& label);

// The number of house h centred on a point, in small text: its pen and the box of
// its strokes (the wheel and the bi-wheel place it in their house rings).
struct HouseNumber {
    std::string text;
    VirtualPoint pen;
    VirtualBox box;
};
HouseNumber houseNumberAt(int h, VirtualPoint centre);
// The pen of entry's symbol, and the box of the symbol and of its degree label as
// drawn on the wheel.
VirtualPoint symbolPen(const WheelEntry& entry);
VirtualBox symbolBox(const WheelEntry& entry);
VirtualBox labelBox(const WheelEntry& entry, const ChartRecord& chart);

// True when any two of the placed symbols and degree labels touch.
bool anyBoxesTouch(const WheelPlacement& placement, const ChartRecord& chart);

// The degree labels of the twelve cusps (entries 1..12; the Ascendant is cusp 1,
// the MC cusp 10), in the band between the zodiac ring and the points, beside
// their cusp lines: at the nearest place that no other cusp line, symbol, label or
// pointer takes, into the house the cusp begins before the same distance before
// the cusp, and at most maxCuspLabelShift from it.
inline constexpr std::int32_t maxCuspLabelShift = 1200;  // 1/100 degree from the cusp
struct CuspLabels {
    VirtualPoint centre[13];
    VirtualBox box[13];
};
CuspLabels placeCuspLabels(const ChartRecord& chart, const WheelPlacement& placement);

// The box of the number of house h (1..12) in the house ring, centred between
// its cusp and the next.
VirtualBox houseNumberBox(const ChartRecord& chart, int house);

// The Greenwich time a chart is cast for, with the zone that gives it, as the
// report and the wheel show it under the heading:
// localTime 14:30 and zoneOffset -60 give "UT 13:30, zone -01:00 = UTC+1". A
// Greenwich time on another day than the local date says so: 00:30 at -01:00
// gives "UT 23:30 (vorige dag), zone -01:00 = UTC+1", 23:30 at +01:00 "UT 00:30
// (volgende dag), ...". A relationship chart, cast for the mean of the two births,
// says that time and zone are means: "Gemiddelde van beide geboortes: UT 01:00,
// zone -01:00 = UTC+1". Empty when the time or the zone is not set (a composite
// chart, which no moment is cast for).
std::string universalTimeLine(const ChartRecord& chart);

// What the wheel shows besides the chart: the heading, the names of the chart's
// zodiac and house system for the lines at the top left, and the options it reads.
// Under the heading stands the Greenwich time the chart was computed for with its
// zone (universalTimeLine).
// How the wheel draws the line of a minor aspect: dotted, or in this colour
// when colourMode is on.
inline constexpr int minorAspectLineType = LineDot;
inline constexpr std::uint32_t minorAspectLineColour = 0x8060A0;

struct WheelOptions {
    ChartHeading heading;
    std::string zodiacName;       // "Tropisch"
    std::string houseSystemName;  // "Placidus"; empty for a system the word does not name
    bool showHypotheticals = false;
    bool planetAspectsOnly = false;                      // aspect lines among Sun..Pluto only
    std::int16_t aspectLineTypes[aspectKindCount] = {};  // line type per aspect kind
    AspectSet aspects;                                   // which lines are drawn
    // Chiron and Lilith (those the chart holds) as points, without aspect lines;
    // chironMissingText under the heading where the chart lacks Chiron.
    bool showExtraPoints = false;
};

// Draws the whole wheel of chart on draw.target (nothing without a target), with
// the heading above it. The target's colour is restored afterwards and the line
// type is solid.
void drawWheel(const DrawContext& draw, const ChartRecord& chart, const WheelOptions& options);

}  // namespace velmaroon
