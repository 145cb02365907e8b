#pragma once
// The bi-wheel: the natal wheel inside (zodiac ring, house cusps and numbers, the
// natal points with their degrees) and a second ring outside the zodiac with the
// points of another chart: the sky of a moment (transits), the progressed chart,
// a return or a second person. Aspect lines between the two rings run inside the
// innermost circle, and an aspect grid between the two charts stands beside the
// wheel with the natal cusps under it. Angles, as on the wheel, are 1/100 degree
// from the natal Ascendant, which lies at the left; longitude increases
// counter-clockwise.
#include <cstdint>
#include <string>

#include "aspects/aspects.h"
#include "engine/chart_record.h"
#include "graphics/draw_surface.h"
#include "graphics/wheel.h"

namespace velmaroon {

// Centre and radii of the bi-wheel, virtual units, from the outside in: the ring
// of the second chart, the zodiac ring, the ring of the natal points, the ring of
// the house numbers and the circle where the aspect lines end.
inline constexpr VirtualPoint biWheelCentre{252, 256};
inline constexpr int biOuterRadius = 248;
inline constexpr int biZodiacOuterRadius = 198;
inline constexpr int biZodiacInnerRadius = 168;
inline constexpr int biHouseRingRadius = 110;
inline constexpr int biAspectRadius = 92;
// Where the symbols and degree labels of each ring are centred.
inline constexpr int biOuterSymbolRadius = 235;
inline constexpr int biOuterLabelRadius = 213;
inline constexpr int biNatalSymbolRadius = 152;
inline constexpr int biNatalLabelRadius = 130;
inline constexpr int biHouseNumberRadius = 101;

// The virtual point at angle (1/100 degree from the Ascendant, truncated to whole
// degrees) and radius around biWheelCentre. biWheelPoint(0, 100) is (152, 256).
VirtualPoint biWheelPoint(std::int32_t angle, int radius);

// The points of one ring placed and spread apart.
struct BiWheelRing {
    WheelEntry entries[maxWheelEntries];  // inner is always false: one layer per ring
    int count = 0;
    std::int32_t gap = minimumSymbolGap;  // the least distance of two neighbours, 1/100 degree
};

// The points each ring shows, in this order. The natal ring: Sun..Pluto (with
// Persephone, Hermes and Demeter when showHypotheticals is set), the Node, Vertex
// and Pars (Ascendant and MC are its cusp lines). The outer ring: Sun..Pluto
// (and the hypothetical points), the Node, Ascendant and MC.
// natal Ascendant's angle; the outer chart's points at their angles from it.
struct BiWheelPlacement {
    BiWheelRing natal;
    BiWheelRing outer;
};
BiWheelPlacement placeBiWheel(const ChartRecord& natal, const ChartRecord& outer, bool showHypotheticals);

// The boxes of the symbol and of the degree label of entry i of a ring, as drawn.
// natalRing chooses the radii of the natal ring, else those of the outer one.
VirtualBox biSymbolBox(const WheelEntry& entry, bool natalRing);
VirtualBox biLabelBox(const WheelEntry& entry, const ChartRecord& chart, bool natalRing);
// True when any two symbols or degree labels of either ring touch.
bool anyBiWheelBoxesTouch(const BiWheelPlacement& placement, const ChartRecord& natal, const ChartRecord& outer);

// One aspect between a point of the second chart and a natal point.
struct BiWheelAspect {
    int outerPoint = 0;  // index into ChartRecord::points
    int natalPoint = 0;
    AspectMatch match;
};
// The points the grid and the aspect lines compare: Sun..Pluto (and the
// hypothetical points), the Node, Ascendant and MC, for both charts.
struct BiWheelAspectPoints {
    int point[16];
    int count;
};
BiWheelAspectPoints biWheelAspectPoints(bool showHypotheticals);
// Every aspect of the table between a point of outer and a point of natal (both
// from biWheelAspectPoints), in the order of the outer points, then the natal ones.
int biWheelAspects(const ChartRecord& natal, const ChartRecord& outer, bool showHypotheticals,
                   const AspectTable& aspects, BiWheelAspect (&out)[256]);

// What the bi-wheel shows besides the two charts.
struct BiWheelOptions {
    ChartHeading heading;         // of the natal chart, above the wheel
    ChartHeading outerHeading;    // of the second chart: drawn under it after "Buitenring: "
    std::string zodiacName;       // "Tropisch"
    std::string houseSystemName;  // "Placidus"
    bool showHypotheticals = false;
    std::int16_t aspectLineTypes[aspectKindCount] = {};  // line type per aspect kind
    AspectTable aspects = initialAspectTable;            // the aspects between the two charts
};

// The grid beside the wheel: a column per point of the second chart, a row per
// natal point, each cell gridCell units square; its top left corner.
inline constexpr int biGridLeft = 512;
inline constexpr int biGridTop = 500;
inline constexpr int biGridCell = 12;

// Draws the bi-wheel of natal and outer on draw.target (nothing without one).
// The target's colour is restored afterwards and the line type is solid.
void drawBiWheel(const DrawContext& draw, const ChartRecord& natal, const ChartRecord& outer,
                 const BiWheelOptions& options);

}  // namespace velmaroon
