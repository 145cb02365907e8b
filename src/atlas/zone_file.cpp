#include "atlas/zone_file.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmaroon {

std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // Counted in eras of 400 years from 1 March of year 0, so that the leap day
    // ends a year.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

namespace {

constexpr std::int64_t secondsPerDay = 86400;

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(std::int64_t year, int month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The year (proleptic Gregorian) of a day counted from 1970-01-01.
std::int64_t yearOfDay(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 is March
    return yearOfEra + era * 400 + (monthIndex >= 10 ? 1 : 0);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

// ---- The POSIX TZ string -------------------------------------------------

struct RuleText {
    std::string_view text;
    std::size_t at = 0;
    bool atEnd() const { return at >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[at]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at;
        return true;
    }
};

// "CET", or "<+0330>" (letters, digits, '+' and '-' between angle brackets),
// at least three characters; the brackets are not part of the name.
bool readName(RuleText& in, std::string& name) {
    const std::size_t first = in.at;
    if (in.take('<')) {
        while (!in.atEnd() &&
               (std::isalnum(static_cast<unsigned char>(in.peek())) || in.peek() == '+' || in.peek() == '-'))
            ++in.at;
        name = std::string(in.text.substr(first + 1, in.at - first - 1));
        return in.take('>') && name.size() >= 3;
    }
    while (!in.atEnd() && std::isalpha(static_cast<unsigned char>(in.peek()))) ++in.at;
    name = std::string(in.text.substr(first, in.at - first));
    return name.size() >= 3;
}

bool readNumber(RuleText& in, int maximum, int& value) {
    if (!std::isdigit(static_cast<unsigned char>(in.peek()))) return false;
    value = 0;
    while (std::isdigit(static_cast<unsigned char>(in.peek()))) {
        value = value * 10 + (in.text[in.at++] - '0');
        if (value > maximum) return false;
    }
    return true;
}

// [+-]hh[:mm[:ss]], hours up to 167 (the range of the rule times of RFC 8536).
bool readClock(RuleText& in, std::int32_t& seconds) {
    const bool negative = in.take('-');
    if (!negative) in.take('+');
    int hours = 0, minutes = 0, secs = 0;
    if (!readNumber(in, 167, hours)) return false;
    if (in.take(':')) {
        if (!readNumber(in, 59, minutes)) return false;
        if (in.take(':') && !readNumber(in, 59, secs)) return false;
    }
    seconds = (hours * 3600 + minutes * 60 + secs) * (negative ? -1 : 1);
    return true;
}

bool readRuleDay(RuleText& in, ZoneRuleDay& day) {
    if (in.take('M')) {
        day.form = ZoneRuleDay::Form::MonthWeekDay;
        if (!readNumber(in, 12, day.month) || day.month < 1 || !in.take('.')) return false;
        if (!readNumber(in, 5, day.week) || day.week < 1 || !in.take('.')) return false;
        if (!readNumber(in, 6, day.weekday)) return false;
    } else if (in.take('J')) {
        day.form = ZoneRuleDay::Form::Julian;
        if (!readNumber(in, 365, day.day) || day.day < 1) return false;
    } else {
        day.form = ZoneRuleDay::Form::ZeroBased;
        if (!readNumber(in, 365, day.day)) return false;
    }
    day.timeSeconds = 7200;
    return !in.take('/') || readClock(in, day.timeSeconds);
}

// The first day (from 1970-01-01) of a rule day in a year.
std::int64_t dayOf(const ZoneRuleDay& day, std::int64_t year) {
    const std::int64_t january1 = daysFromCivil(year, 1, 1);
    switch (day.form) {
    case ZoneRuleDay::Form::Julian: return january1 + day.day - 1 + (isLeapYear(year) && day.day >= 60 ? 1 : 0);
    case ZoneRuleDay::Form::ZeroBased: return january1 + day.day;
    case ZoneRuleDay::Form::MonthWeekDay: break;
    }
    const std::int64_t first = daysFromCivil(year, day.month, 1);
    const int firstWeekday = static_cast<int>(((first + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    std::int64_t date = first + (day.weekday - firstWeekday + 7) % 7 + 7 * (day.week - 1);
    while (date - first >= daysInMonth(year, day.month)) date -= 7;  // week 5: the last one
    return date;
}

// ---- The TZif file -----------------------------------------------------------

struct Bytes {
    std::string_view data;
    std::size_t at = 0;
    bool has(std::uint64_t count) const { return count <= data.size() - at; }
    std::uint8_t byte() { return static_cast<std::uint8_t>(data[at++]); }
    std::uint64_t bigEndian(int size) {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | byte();
        return value;
    }
};

struct Header {
    char version = 0;
    std::uint32_t isutcnt = 0, isstdcnt = 0, leapcnt = 0, timecnt = 0, typecnt = 0, charcnt = 0;

    // The size of the data block after the header, times of timeSize bytes.
    std::uint64_t dataSize(int timeSize) const {
        return std::uint64_t(timecnt) * (timeSize + 1) + std::uint64_t(typecnt) * 6 + charcnt +
               std::uint64_t(leapcnt) * (timeSize + 4) + isstdcnt + isutcnt;
    }
};

bool readHeader(Bytes& in, Header& header) {
    if (!in.has(44) || in.data.substr(in.at, 4) != "TZif") return false;
    in.at += 4;
    header.version = static_cast<char>(in.byte());
    if (header.version != '\0' && (header.version < '2' || header.version > '9')) return false;
    in.at += 15;
    for (std::uint32_t* count :
         {&header.isutcnt, &header.isstdcnt, &header.leapcnt, &header.timecnt, &header.typecnt, &header.charcnt})
        *count = static_cast<std::uint32_t>(in.bigEndian(4));
    // Every time refers to a type, every type to a name; the flags come one per type or not at all.
    if (header.typecnt == 0 || header.typecnt > 256 || header.charcnt == 0) return false;
    if ((header.isutcnt != 0 && header.isutcnt != header.typecnt) ||
        (header.isstdcnt != 0 && header.isstdcnt != header.typecnt))
        return false;
    return true;
}

}  // namespace

std::optional<ZoneRule> parseZoneRule(std::string_view text) {
    RuleText in{text};
    ZoneRule rule;
    std::int32_t westSeconds = 0;
    if (!readName(in, rule.standard.abbreviation) || !readClock(in, westSeconds)) return std::nullopt;
    rule.standard.eastSeconds = -westSeconds;
    if (in.atEnd()) return rule;
    ZoneTimeType daylight;
    daylight.daylight = true;
    if (!readName(in, daylight.abbreviation)) return std::nullopt;
    daylight.eastSeconds = rule.standard.eastSeconds + 3600;
    if (in.peek() != ',' && !in.atEnd()) {
        if (!readClock(in, westSeconds)) return std::nullopt;
        daylight.eastSeconds = -westSeconds;
    }
    rule.daylight = daylight;
    if (in.atEnd()) {
        rule.start = {ZoneRuleDay::Form::MonthWeekDay, 0, 3, 2, 0, 7200};
        rule.end = {ZoneRuleDay::Form::MonthWeekDay, 0, 11, 1, 0, 7200};
        return rule;
    }
    if (!in.take(',') || !readRuleDay(in, rule.start) || !in.take(',') || !readRuleDay(in, rule.end) || !in.atEnd())
        return std::nullopt;
    return rule;
}

ZoneRuleChanges zoneRuleChanges(const ZoneRule& rule, int year) {
    if (!rule.daylight) return {zoneTimeEnd, zoneTimeEnd};
    return {dayOf(rule.start, year) * secondsPerDay + rule.start.timeSeconds - rule.standard.eastSeconds,
            dayOf(rule.end, year) * secondsPerDay + rule.end.timeSeconds - rule.daylight->eastSeconds};
}

std::optional<ZoneData> ZoneData::read(std::string_view bytes) {
    Bytes in{bytes};
    Header header;
    if (!readHeader(in, header)) return std::nullopt;
    int timeSize = 4;
    if (header.version != '\0') {
        // Version 2 and later: the 32-bit block comes first, for old readers;
        // the 64-bit block after a header of its own is the one to read.
        if (!in.has(header.dataSize(4))) return std::nullopt;
        in.at += header.dataSize(4);
        if (!readHeader(in, header)) return std::nullopt;
        timeSize = 8;
    }
    if (!in.has(header.dataSize(timeSize))) return std::nullopt;

    ZoneData zone;
    zone.changes_.reserve(header.timecnt);
    for (std::uint32_t i = 0; i < header.timecnt; ++i) {
        const std::uint64_t raw = in.bigEndian(timeSize);
        const ZoneSeconds t =
            timeSize == 8 ? static_cast<ZoneSeconds>(raw) : static_cast<ZoneSeconds>(static_cast<std::int32_t>(raw));
        if (!zone.changes_.empty() && t <= zone.changes_.back()) return std::nullopt;
        zone.changes_.push_back(t);
    }
    zone.typeIndex_.reserve(header.timecnt);
    for (std::uint32_t i = 0; i < header.timecnt; ++i) {
        const std::uint8_t index = in.byte();
        if (index >= header.typecnt) return std::nullopt;
        zone.typeIndex_.push_back(index);
    }
    std::vector<std::uint8_t> nameIndex;
    for (std::uint32_t i = 0; i < header.typecnt; ++i) {
        ZoneTimeType type;
        type.eastSeconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.bigEndian(4)));
        const std::uint8_t daylight = in.byte();
        const std::uint8_t name = in.byte();
        // Within a day and a bit of Greenwich, as every zone has been.
        if (type.eastSeconds <= -26 * 3600 || type.eastSeconds >= 26 * 3600 || daylight > 1) return std::nullopt;
        if (name >= header.charcnt) return std::nullopt;
        type.daylight = daylight == 1;
        nameIndex.push_back(name);
        zone.types_.push_back(type);
    }
    const std::string_view names = bytes.substr(in.at, header.charcnt);
    in.at += header.charcnt;
    for (std::size_t i = 0; i < zone.types_.size(); ++i) {
        const std::size_t end = names.find('\0', nameIndex[i]);
        if (end == std::string_view::npos) return std::nullopt;
        zone.types_[i].abbreviation = std::string(names.substr(nameIndex[i], end - nameIndex[i]));
    }
    // Leap seconds and the standard/Greenwich flags tell nothing the program uses.
    in.at += std::size_t(header.leapcnt) * (timeSize + 4) + header.isstdcnt + header.isutcnt;
    for (std::size_t i = in.at - header.isstdcnt - header.isutcnt; i < in.at; ++i)
        if (static_cast<std::uint8_t>(bytes[i]) > 1) return std::nullopt;

    if (timeSize == 8) {
        // The footer: the rule for the moments after the last change, between
        // two line feeds; empty when the zone has none.
        if (!in.has(1) || in.byte() != '\n') return std::nullopt;
        const std::size_t end = bytes.find('\n', in.at);
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view text = bytes.substr(in.at, end - in.at);
        if (!text.empty()) {
            zone.rule_ = parseZoneRule(text);
            if (!zone.rule_) return std::nullopt;
        }
    }
    return zone;
}

ZonePeriod ZoneData::periodAt(ZoneSeconds t) const {
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), t);
    const bool pastTheList = after == changes_.end() && rule_;
    if (!pastTheList) {
        ZonePeriod period;
        if (after != changes_.begin()) {
            const std::size_t i = std::size_t(after - changes_.begin()) - 1;
            period.begin = changes_[i];
            period.type = types_[typeIndex_[i]];
        } else {
            period.type = types_.front();
        }
        if (after != changes_.end()) period.end = *after;
        return period;
    }
    // After the last listed change: the rule's changes of the year of t and of
    // the years beside it (a change told in local time may fall in another year
    // of Greenwich time), none before that last listed change.
    const ZoneSeconds listedEnd = changes_.empty() ? zoneTimeBegin : changes_.back();
    ZonePeriod period;
    period.begin = listedEnd;
    period.type = rule_->standard;
    if (!rule_->daylight) return period;
    const std::int64_t year = yearOfDay(floorDiv(t, secondsPerDay));
    struct Change {
        ZoneSeconds at;
        bool toDaylight;
    };
    std::array<Change, 8> changes{};
    std::size_t count = 0;
    for (std::int64_t y = year - 1; y <= year + 2; ++y) {
        const ZoneRuleChanges two = zoneRuleChanges(*rule_, static_cast<int>(y));
        // In the order they happen; a change at the same moment as the other
        // change of the year before comes after it (daylight time all year).
        if (two.end < two.start) {
            changes[count++] = {two.end, false};
            changes[count++] = {two.start, true};
        } else {
            changes[count++] = {two.start, true};
            changes[count++] = {two.end, false};
        }
    }
    std::stable_sort(changes.begin(), changes.begin() + count,
                     [](const Change& a, const Change& b) { return a.at < b.at; });
    bool daylight = false;
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (changes[i].at <= t) {
            daylight = changes[i].toDaylight;
            found = true;
            if (changes[i].at > period.begin) period.begin = changes[i].at;
        } else if (changes[i].at > period.begin) {
            // The next change that changes something ends the period.
            if (!found) {
                // t lies before every change of the years looked at: the state
                // before the first is the opposite of what it turns on.
                daylight = !changes[i].toDaylight;
                found = true;
            }
            if (changes[i].toDaylight != daylight) {
                period.end = changes[i].at;
                break;
            }
        }
    }
    if (daylight) period.type = *rule_->daylight;
    return period;
}

}  // namespace velmaroon
