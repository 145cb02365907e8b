#include "atlas/zone_offset.h"

#include <chrono>
#include <cstdlib>
#include <exception>

#include <date/tz.h>

namespace velmaroon {
namespace {

constexpr int lastListedYear = 2037;

// East-positive seconds to the program's minutes (west positive), rounded to the
// nearest minute, halves away from zero.
int programMinutes(std::chrono::seconds eastOffset) {
    const long long seconds = eastOffset.count();
    const long long minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return static_cast<int>(-minutes);
}

// The system's zone files flag daylight saving per period without telling by how
// much, so the saving of a flagged period is measured against the standard time
// around it: the next unflagged period (the time the clocks go back to), or the
// one before when there is no next. Irish time is the other way round: winter
// time is flagged, with a smaller offset than the standard time after it; then
// the unflagged summer is the summer time and the flagged winter the standard.
date::sys_info standardPeriodAround(const date::time_zone& zone, const date::sys_info& period) {
    if (period.save == std::chrono::minutes(0)) {
        if (period.end >= date::sys_days(date::year::max() / 1 / 1)) return period;
        const date::sys_info next = zone.get_info(period.end);
        return next.save != std::chrono::minutes(0) && next.offset < period.offset ? next : period;
    }
    date::sys_info next = period;
    for (int step = 0; step < 16 && next.end < date::sys_days(date::year::max() / 1 / 1); ++step) {
        next = zone.get_info(next.end);
        if (next.save == std::chrono::minutes(0)) return next;
    }
    date::sys_info previous = period;
    for (int step = 0; step < 16 && previous.begin > date::sys_days(date::year::min() / 1 / 1); ++step) {
        previous = zone.get_info(previous.begin - std::chrono::seconds(1));
        if (previous.save == std::chrono::minutes(0)) return previous;
    }
    return period;
}

// The offset of a zone on a date, looked up with `period` (the period in force
// at the date, local or Greenwich, the caller's choice).
//
// The system's zone files list the changes of the clocks up to 2037 and leave
// the years after to a rule that the library does not read: it would keep the
// last period for ever (no summer time after 2037). Between 2038 and 2099 the
// calendar repeats every 28 years, weekdays and leap years alike, so a date is
// looked up 28 (or 56, 84) years earlier, where the same rule is listed.
template <typename Period>
ZoneOffset offsetOn(std::string_view zoneName, int day, int month, int year, const Period& period) {
    ZoneOffset result;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -32000 || year > 32000) return result;
    int listedYear = year;
    while (listedYear > lastListedYear && listedYear < 2100) listedYear -= 28;
    const date::year_month_day date{date::year(listedYear), date::month(static_cast<unsigned>(month)),
                                    date::day(static_cast<unsigned>(day))};
    if (!date.ok()) return result;
    try {
        const date::time_zone* zone = date::locate_zone(std::string(zoneName));
        const date::sys_info chosen = period(*zone, date, result);
        const date::sys_info standard = standardPeriodAround(*zone, chosen);
        result.offsetMinutes = programMinutes(chosen.offset);
        result.summerTime = chosen.offset > standard.offset;
        result.standardOffsetMinutes = programMinutes(result.summerTime ? standard.offset : chosen.offset);
        result.abbreviation = chosen.abbrev;
        const date::sys_seconds endOfYear = date::sys_days(date::year(listedYear + 1) / 1 / 1);
        date::sys_info yearPeriod = zone->get_info(date::sys_days(date::year(listedYear) / 1 / 1));
        for (int step = 0; step < 64 && !result.summerTimeThatYear; ++step) {
            result.summerTimeThatYear = yearPeriod.save != std::chrono::minutes(0);
            if (yearPeriod.end >= endOfYear) break;
            yearPeriod = zone->get_info(yearPeriod.end);
        }
        result.known = true;
    } catch (const std::exception&) {
        // The zone is not in the system's zone data (or its file cannot be read).
        return ZoneOffset{};
    }
    return result;
}

}  // namespace

ZoneOffset zoneOffsetAt(std::string_view zoneName, int day, int month, int year, int localMinutes) {
    return offsetOn(zoneName, day, month, year,
                    [localMinutes](const date::time_zone& zone, const date::year_month_day& date, ZoneOffset& result) {
                        const date::local_info info =
                            zone.get_info(date::local_days(date) + std::chrono::minutes(localMinutes));
                        // A doubled clock time: first is the earlier occurrence (still summer
                        // time). A skipped clock time: first is the time in force before the change.
                        result.ambiguous = info.result == date::local_info::ambiguous;
                        result.nonexistent = info.result == date::local_info::nonexistent;
                        return info.first;
                    });
}

ZoneOffset zoneOffsetAtGreenwich(std::string_view zoneName, int day, int month, int year, int greenwichMinutes) {
    return offsetOn(zoneName, day, month, year,
                    [greenwichMinutes](const date::time_zone& zone, const date::year_month_day& date, ZoneOffset&) {
                        return zone.get_info(date::sys_days(date) + std::chrono::minutes(greenwichMinutes));
                    });
}

std::string describeZoneOffset(const ZoneOffset& offset, std::string_view zone) {
    if (!offset.known) return "";
    const int east = -offset.offsetMinutes;
    std::string text = "= UTC";
    if (east != 0) {
        text += east > 0 ? '+' : '-';
        text += std::to_string(std::abs(east) / 60);
        if (std::abs(east) % 60 != 0) {
            const int minutes = std::abs(east) % 60;
            text += ':';
            if (minutes < 10) text += '0';
            text += std::to_string(minutes);
        }
    }
    if (offset.summerTime) text += ", zomertijd";
    else if (offset.summerTimeThatYear) text += ", standaardtijd";
    text += " (";
    text += zone;
    text += ')';
    return text;
}

std::string zoneOffsetWarning(const ZoneOffset& offset) {
    if (offset.ambiguous)
        return "Deze kloktijd kwam die dag twee keer voor (einde van de zomertijd); de eerste keer, in "
               "zomertijd, is genomen. Pas de zone aan als de geboorte in het tweede uur viel.";
    if (offset.nonexistent)
        return "Deze kloktijd bestond die dag niet (begin van de zomertijd: de klok sprong een uur vooruit); "
               "de tijd van voor de overgang is genomen. Controleer de geboortetijd.";
    return "";
}

}  // namespace velmaroon
