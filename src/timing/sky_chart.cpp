#include "timing/sky_chart.h"

#include "atlas/zone_offset.h"
#include "engine/chart.h"
#include "ephemeris/chart_ephemeris.h"

namespace velmaroon {

namespace {

// The civil date of a count of days since 1 January 1970 (proleptic Gregorian).
// From H. Hinnant, "chrono-Compatible Low-Level Date Algorithms" (civil_from_days).
void civilFromDays(std::int64_t z, int& day, int& month, int& year) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

GreenwichMinute greenwichMinuteOf(std::int64_t unixSeconds) {
    const std::int64_t minute = floorDiv(unixSeconds, 60);
    const std::int64_t days = floorDiv(minute, 1440);
    GreenwichMinute out;
    civilFromDays(days, out.day, out.month, out.year);
    out.minutes = int(minute - days * 1440);
    return out;
}

namespace {

// The chart of a local date and clock time at place with the zone offset given.
ChartRecord castSkyChart(const TimingPlace& place, int day, int month, int year, int localMinutes, int offset,
                         std::int32_t houseSystem, const ChartChoices& choices) {
    ChartRecord chart;
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
    chart.localTime = static_cast<std::int16_t>(localMinutes);
    chart.place = place.place;
    chart.latitude = place.latitude;
    chart.longitude = place.longitude;
    chart.zoneOffset = static_cast<std::int16_t>(offset);
    chart.houseSystem = houseSystem;
    chart.kind = ChartKind::Transit;
    chart.choices = choices;
    castChart(chart);
    chart.status = validStatus;
    return chart;
}

}  // namespace

ChartRecord skyChartAt(const TimingPlace& place, int day, int month, int year, int localMinutes,
                       std::int32_t houseSystem, const ChartChoices& choices) {
    int offset = place.zoneOffset;
    if (!place.zone.empty()) {
        const ZoneOffset legal = zoneOffsetAt(place.zone, day, month, year, localMinutes);
        if (legal.known) offset = legal.offsetMinutes;
    }
    return castSkyChart(place, day, month, year, localMinutes, offset, houseSystem, choices);
}

ChartRecord skyChart(const TimingPlace& place, std::int64_t unixSeconds, std::int32_t houseSystem,
                     const ChartChoices& choices) {
    const GreenwichMinute ut = greenwichMinuteOf(unixSeconds);
    int offset = place.zoneOffset;
    if (!place.zone.empty()) {
        const ZoneOffset legal = zoneOffsetAtGreenwich(place.zone, ut.day, ut.month, ut.year, ut.minutes);
        if (legal.known) offset = legal.offsetMinutes;
    }
    // Local time = Greenwich time - offset, perhaps on the day before or after.
    const GreenwichMinute local = greenwichMinuteOf(unixSeconds - std::int64_t{offset} * 60);
    return castSkyChart(place, local.day, local.month, local.year, local.minutes, offset, houseSystem, choices);
}

}  // namespace velmaroon
