#include "engine/chart_record.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

// Which values of the birth data count as entered: notSet never does, the largest
// values the fields can hold always do.
TEST(EnteredValues, CoordinatesZonesAndTimesAreSetInsideTheirBounds) {
    struct Case {
        int value;
        bool coordinate, zone, time;
    };
    const Case cases[] = {
        {0, true, true, true},         {1439, true, true, true},  // 23:59
        {1499, true, true, true},      {-1499, true, true, true},
        {1500, true, false, false},                                  // 25 hours: no zone, no time
        {-1500, true, false, true},    {19999, true, false, false},  // the largest angle a field reads
        {-19999, true, false, true},   {20000, false, false, false},
        {-20000, false, false, true},  {notSet, false, false, false},
        {-notSet, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isCoordinateSet(c.value), c.coordinate) << c.value;
        EXPECT_EQ(isZoneSet(c.value), c.zone) << c.value;
        EXPECT_EQ(isTimeSet(c.value), c.time) << c.value;
    }
    ChartRecord fresh;
    EXPECT_FALSE(isCoordinateSet(fresh.latitude) || isCoordinateSet(fresh.longitude) || isZoneSet(fresh.zoneOffset) ||
                 isTimeSet(fresh.localTime));
}

}  // namespace
}  // namespace velmaroon
