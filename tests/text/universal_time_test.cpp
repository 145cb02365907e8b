// The Greenwich time of a chart as the wheel's heading shows it.
#include <gtest/gtest.h>

#include "engine/chart_record.h"
#include "text/text_forms.h"

namespace velmaroon {
namespace {

TEST(UniversalTimeText, GreenwichTimeWithTheZoneInBothConventions) {
    struct Case {
        int localTime, zoneOffset;
        const char* shown;
    };
    // Greenwich time is the local time plus the offset: 870 - 60 = 810, or 13:30. A sum outside 0
    // to 1439 wraps and names the neighbouring day: 30 - 60 = -30 is 23:30 the day before, and
    // 1439 + 1 is already the next day. Either value notSet leaves the text empty.
    const Case cases[] = {
        {870, -60, "UT 13:30, zone -01:00 = UTC+1"},
        {870, 0, "UT 14:30, zone 00:00 = UTC"},
        {600, 300, "UT 15:00, zone 05:00 = UTC-5"},
        {600, -345, "UT 04:15, zone -05:45 = UTC+5:45"},
        {30, -60, "UT 23:30 (vorige dag), zone -01:00 = UTC+1"},
        {60, -60, "UT 00:00, zone -01:00 = UTC+1"},
        {1380, 120, "UT 01:00 (volgende dag), zone 02:00 = UTC-2"},
        {1439, 1, "UT 00:00 (volgende dag), zone 00:01 = UTC-0:01"},
        {notSet, -60, ""},
        {870, notSet, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(universalTimeText(c.localTime, c.zoneOffset).str(), c.shown) << c.localTime << " " << c.zoneOffset;
}

}  // namespace
}  // namespace velmaroon
