#pragma once
// The set of points most views and lists go through: Sun to Pars in index order,
// and the extra points (Chiron, Lilith) that the views add when asked to.
#include <cstdint>

#include "engine/chart_record.h"

namespace velmaroon {

// The extra points in the lists of the views, after the twenty of
// ChartRecord::points: the id of extra point e is pointCount + e.
inline constexpr int chironPoint = pointCount + Chiron;  // 20
inline constexpr int lilithPoint = pointCount + Lilith;  // 21
inline constexpr int listedPointCount = pointCount + extraPointCount;

inline constexpr bool isExtraPoint(int id) { return id >= pointCount && id < listedPointCount; }

// The stored longitude of a point (0..19) or an extra point (20, 21).
inline std::int32_t longitudeOf(const ChartRecord& chart, int id) {
    return isExtraPoint(id) ? chart.extraPoints[id - pointCount] : chart.points[id];
}

// Whether a point or an extra point is retrograde.
inline bool isRetrogradeOf(const ChartRecord& chart, int id) {
    return isExtraPoint(id) ? ((chart.extraRetrograde >> (id - pointCount)) & 1) != 0
                            : ((chart.retrogradeMask >> id) & 1) != 0;
}

// Whether the chart holds extra point e (Chiron or Lilith): computed because
// the options asked for it and the ephemeris has it.
inline bool isExtraKnown(const ChartRecord& chart, int e) { return ((chart.extraKnown >> e) & 1) != 0; }

// True when the views are to show the extra points but the chart lacks Chiron
// (an ephemeris without it): the view then says so once.
inline bool isChironMissing(const ChartRecord& chart, bool showExtraPoints) {
    return showExtraPoints && !isExtraKnown(chart, Chiron);
}

// Indices into ChartRecord::points, in order, and how many there are; with the
// extra points the ids 20 and 21 (longitudeOf reads them).
struct PointSet {
    int point[19 + extraPointCount];
    int count;
};

// Appends the extra points that the chart holds to a set, when showExtraPoints
// is set: Chiron before Lilith.
inline void appendExtraPoints(PointSet& set, const ChartRecord& chart, bool showExtraPoints) {
    if (!showExtraPoints) return;
    for (int e = 0; e < extraPointCount; ++e)
        if ((chart.extraKnown >> e) & 1) set.point[set.count++] = pointCount + e;
}

// Sun to Pars, without Persephone, Hermes and Demeter unless withHypotheticals is
// set: 19 or 16 points. The mean node never takes part.
// sunToPars(false) is Sun .. Pluto, Node, Ascendant, MC, East Point, Vertex, Pars.
constexpr PointSet sunToPars(bool withHypotheticals) {
    PointSet set{};
    for (int j = Sun; j <= Pars; ++j) {
        if (!withHypotheticals && j >= Persephone && j <= Demeter) continue;
        set.point[set.count++] = j;
    }
    return set;
}
static_assert(sunToPars(true).count == 19 && sunToPars(false).count == 16);

}  // namespace velmaroon
