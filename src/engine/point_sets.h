#pragma once
// The set of points most views and lists go through: Sun to Pars in index order.
#include "engine/chart_record.h"

namespace velmaroon {

// Indices into ChartRecord::points, in order, and how many there are.
struct PointSet {
    int point[19];
    int count;
};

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
