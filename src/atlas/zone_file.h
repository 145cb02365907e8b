#pragma once
// A compiled zone file of the system's IANA time-zone data (/usr/share/zoneinfo,
// the TZif format of RFC 8536), read and checked by the program itself: the
// changes of the clocks it lists and, for every moment after the last of them,
// the zone's own rule, the POSIX TZ string at the end of a version 2+ file
// ("CET-1CEST,M3.5.0,M10.5.0/3"). A file that is not such a zone file, truncated,
// empty or of random bytes, is refused as a whole.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmaroon {

// Seconds since 1970-01-01 00:00 Greenwich time, leap seconds not counted.
using ZoneSeconds = std::int64_t;

inline constexpr ZoneSeconds zoneTimeBegin = std::numeric_limits<ZoneSeconds>::min();
inline constexpr ZoneSeconds zoneTimeEnd = std::numeric_limits<ZoneSeconds>::max();

// One kind of clock time of a zone.
struct ZoneTimeType {
    std::int32_t eastSeconds = 0;  // seconds ahead of Greenwich: 3600 for CET, -10800 for -03
    bool daylight = false;         // the zone data flag it as daylight-saving time
    std::string abbreviation;      // "CEST", "+0730"
};

// A stretch of time during which one time type holds: begin <= t < end.
struct ZonePeriod {
    ZoneSeconds begin = zoneTimeBegin;  // zoneTimeBegin: since ever
    ZoneSeconds end = zoneTimeEnd;      // zoneTimeEnd: for ever
    ZoneTimeType type;
};

// A day of the year in a POSIX TZ rule, with the local clock time of the change.
struct ZoneRuleDay {
    enum class Form {
        Julian,        // "Jn": day n, 1..365, 29 February never counted (J60 is 1 March)
        ZeroBased,     // "n": day n, 0..365, 29 February counted in leap years
        MonthWeekDay,  // "Mm.w.d": weekday d (0 Sunday) of week w (1..5, 5 the last) of month m
    };
    Form form = Form::MonthWeekDay;
    int day = 0;  // n of the first two forms
    int month = 1, week = 1, weekday = 0;
    std::int32_t timeSeconds = 7200;  // after local midnight; negative, or past 24 h, moves to another day
};

// The rule of a POSIX TZ string: standard time all year, or daylight-saving time
// from `start` (told in standard time) to `end` (told in daylight-saving time).
struct ZoneRule {
    ZoneTimeType standard;
    std::optional<ZoneTimeType> daylight;
    ZoneRuleDay start, end;
};

// Reads a POSIX TZ string: "CET-1CEST,M3.5.0,M10.5.0/3", "<+0330>-3:30",
// "<-02>2<-01>,M3.5.0/-1,M10.5.0/0", "EST5EDT4,0/0,J365/25". Offsets are hours
// west ([+-]hh[:mm[:ss]]); a daylight time without an offset is an hour ahead of
// standard time; a daylight time without dates changes on the second Sunday of
// March and the first of November, at 02:00. nullopt when the text is no such string.
std::optional<ZoneRule> parseZoneRule(std::string_view text);

// The two changes of a rule with daylight-saving time in a year (proleptic
// Gregorian), as moments: the start of daylight-saving time and its end; both
// zoneTimeEnd for a rule of standard time only.
struct ZoneRuleChanges {
    ZoneSeconds start, end;
};
ZoneRuleChanges zoneRuleChanges(const ZoneRule& rule, int year);

// A zone as its file gives it.
class ZoneData {
public:
    // The period in force at the moment t. Before the first listed change the
    // zone's first time type holds; after the last, the zone's rule, for as far as
    // the calendar goes (without a rule, the last listed time holds for ever).
    ZonePeriod periodAt(ZoneSeconds t) const;

    // Reads the bytes of a TZif file (version 1 to 4). nullopt when they are not
    // a whole and consistent zone file.
    static std::optional<ZoneData> read(std::string_view bytes);

private:
    std::vector<ZoneSeconds> changes_;     // ascending
    std::vector<std::uint8_t> typeIndex_;  // the time type from changes_[i] on
    std::vector<ZoneTimeType> types_;
    std::optional<ZoneRule> rule_;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar:
// 1 January 2000 gives 10957, 31 December 1969 gives -1.
std::int64_t daysFromCivil(std::int64_t year, int month, int day);

}  // namespace velmaroon
