#include "atlas/zone_offset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "atlas/zone_file.h"

namespace velmaroon {
namespace {

// The largest zone file read; the system's are a few kilobytes.
constexpr off_t maximumZoneFileBytes = 1 << 20;

// East-positive seconds to the program's minutes (west positive), rounded to the
// nearest minute, halves away from zero.
int programMinutes(std::int32_t eastSeconds) {
    const long long seconds = eastSeconds;
    const long long minutes = seconds >= 0 ? (seconds + 30) / 60 : -((-seconds + 30) / 60);
    return static_cast<int>(-minutes);
}

// An IANA name is a path below the zone folder: "Europe/Amsterdam", "Etc/GMT+5";
// nothing that could leave the folder.
bool isZoneName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '/' || name.back() == '/') return false;
    std::size_t partBegin = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            const char c = name[i];
            const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                 c == '_' || c == '-' || c == '+' || c == '.';
            if (!allowed) return false;
            continue;
        }
        const std::string_view part = name.substr(partBegin, i - partBegin);
        if (part.empty() || part == "." || part == "..") return false;
        partBegin = i + 1;
    }
    return true;
}

struct LoadedZone {
    std::shared_ptr<const ZoneData> data;  // null when the zone cannot be had
    ZoneProblem problem = ZoneProblem::None;
};

// Reads a zone file: a regular file (opened without waiting, so that a FIFO in
// its place cannot hang the program), of a zone file's size, checked whole
// before anything of it is used.
LoadedZone readZoneFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return {nullptr, errno == ENOENT || errno == ENOTDIR ? ZoneProblem::NoSuchZone : ZoneProblem::Unreadable};
    struct stat info {};
    std::string bytes;
    bool readWhole = false;
    ZoneProblem problem = ZoneProblem::Unreadable;
    if (::fstat(descriptor, &info) != 0) {
    } else if (S_ISDIR(info.st_mode)) {
        problem = ZoneProblem::NoSuchZone;  // a region ("Europe"), not a zone
    } else if (S_ISREG(info.st_mode) && info.st_size <= maximumZoneFileBytes) {
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(descriptor, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                readWhole = n == 0;
                break;
            }
            got += static_cast<std::size_t>(n);
            if (got == bytes.size()) break;  // grew while read: refused as too long below
        }
        bytes.resize(got);
        readWhole = readWhole && got <= static_cast<std::size_t>(maximumZoneFileBytes);
    }
    ::close(descriptor);
    if (!readWhole) return {nullptr, problem};
    std::optional<ZoneData> zone = ZoneData::read(bytes);
    if (!zone) return {nullptr, ZoneProblem::Unreadable};
    return {std::make_shared<const ZoneData>(std::move(*zone)), ZoneProblem::None};
}

// Every zone file is read once; the zones read so far, by path.
LoadedZone loadZone(std::string_view name) {
    if (!isZoneName(name)) return {nullptr, ZoneProblem::NoSuchZone};
    const std::string path = zoneFolder() + "/" + std::string(name);
    static std::mutex guard;
    static std::map<std::string, LoadedZone, std::less<>> zones;
    const std::lock_guard<std::mutex> lock(guard);
    if (const auto found = zones.find(path); found != zones.end()) return found->second;
    return zones.emplace(path, readZoneFile(path)).first->second;
}

// The system's zone files flag daylight saving per period without telling by how
// much, so the saving of a flagged period is measured against the standard time
// around it: the next unflagged period (the time the clocks go back to), or the
// one before when there is no next. Irish time is the other way round: winter
// time is flagged, with a smaller offset than the standard time after it; then
// the unflagged summer is the summer time and the flagged winter the standard.
ZonePeriod standardPeriodAround(const ZoneData& zone, const ZonePeriod& period) {
    if (!period.type.daylight) {
        if (period.end == zoneTimeEnd) return period;
        const ZonePeriod next = zone.periodAt(period.end);
        return next.type.daylight && next.type.eastSeconds < period.type.eastSeconds ? next : period;
    }
    ZonePeriod next = period;
    for (int step = 0; step < 16 && next.end != zoneTimeEnd; ++step) {
        next = zone.periodAt(next.end);
        if (!next.type.daylight) return next;
    }
    ZonePeriod previous = period;
    for (int step = 0; step < 16 && previous.begin != zoneTimeBegin; ++step) {
        previous = zone.periodAt(previous.begin - 1);
        if (!previous.type.daylight) return previous;
    }
    return period;
}

// The periods in which a local clock time (seconds since 1970-01-01 00:00 of the
// local calendar) occurs, in the order they happen. No zone is a day and more
// from Greenwich, so only the periods that touch the day and a bit on either
// side can hold it.
struct LocalOccurrence {
    ZonePeriod first;  // the earlier occurrence; for a skipped time, the period before the change
    bool twice = false;
    bool skipped = false;
};

LocalOccurrence occurrenceOf(const ZoneData& zone, ZoneSeconds local) {
    constexpr ZoneSeconds reach = 27 * 3600;
    LocalOccurrence result;
    int occurrences = 0;
    std::optional<ZonePeriod> before;
    ZonePeriod period = zone.periodAt(local - reach);
    for (int step = 0; step < 64; ++step) {
        const ZoneSeconds greenwich = local - period.type.eastSeconds;
        if (greenwich >= period.begin && greenwich < period.end) {
            if (occurrences++ == 0) result.first = period;
        } else if (greenwich >= period.end) {
            before = period;  // the clock time came in this period's offset only after it had ended
        }
        if (period.end == zoneTimeEnd || period.end > local + reach) break;
        period = zone.periodAt(period.end);
    }
    result.twice = occurrences > 1;
    if (occurrences == 0) {
        result.skipped = true;
        result.first = before ? *before : period;
    }
    return result;
}

// The offset of a zone on a date, looked up with `choose` (the period in force
// at the date, local or Greenwich, the caller's choice).
template <typename Choose>
ZoneOffset offsetOn(std::string_view zoneName, int day, int month, int year, int minutes, const Choose& choose) {
    ZoneOffset result;
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < -32000 || year > 32000) return result;
    const std::int64_t days = daysFromCivil(year, month, day);
    const std::int64_t nextMonth = month == 12 ? daysFromCivil(year + 1, 1, 1) : daysFromCivil(year, month + 1, 1);
    if (days >= nextMonth) return result;  // 30 February
    const LoadedZone loaded = loadZone(zoneName);
    if (!loaded.data) {
        result.problem = loaded.problem;
        return result;
    }
    const ZoneData& zone = *loaded.data;
    const ZonePeriod chosen = choose(zone, days * 86400 + std::int64_t(minutes) * 60, result);
    const ZonePeriod standard = standardPeriodAround(zone, chosen);
    result.offsetMinutes = programMinutes(chosen.type.eastSeconds);
    result.summerTime = chosen.type.eastSeconds > standard.type.eastSeconds;
    result.standardOffsetMinutes =
        programMinutes(result.summerTime ? standard.type.eastSeconds : chosen.type.eastSeconds);
    result.abbreviation = chosen.type.abbreviation;
    const ZoneSeconds endOfYear = daysFromCivil(year + 1, 1, 1) * 86400;
    ZonePeriod yearPeriod = zone.periodAt(daysFromCivil(year, 1, 1) * 86400);
    for (int step = 0; step < 64 && !result.summerTimeThatYear; ++step) {
        result.summerTimeThatYear = yearPeriod.type.daylight;
        if (yearPeriod.end >= endOfYear) break;
        yearPeriod = zone.periodAt(yearPeriod.end);
    }
    result.known = true;
    result.problem = ZoneProblem::None;
    return result;
}

}  // namespace

std::string zoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? std::string(folder) : std::string("/usr/share/zoneinfo");
}

ZoneOffset zoneOffsetAt(std::string_view zoneName, int day, int month, int year, int localMinutes) {
    return offsetOn(zoneName, day, month, year, localMinutes,
                    [](const ZoneData& zone, ZoneSeconds local, ZoneOffset& result) {
                        const LocalOccurrence occurrence = occurrenceOf(zone, local);
                        // A doubled clock time: the earlier occurrence (still summer
                        // time). A skipped clock time: the time in force before the change.
                        result.ambiguous = occurrence.twice;
                        result.nonexistent = occurrence.skipped;
                        return occurrence.first;
                    });
}

ZoneOffset zoneOffsetAtGreenwich(std::string_view zoneName, int day, int month, int year, int greenwichMinutes) {
    return offsetOn(zoneName, day, month, year, greenwichMinutes,
                    [](const ZoneData& zone, ZoneSeconds greenwich, ZoneOffset&) { return zone.periodAt(greenwich); });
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

std::string zoneProblemText(const ZoneOffset& offset, std::string_view zone) {
    const std::string name(zone);
    switch (offset.problem) {
    case ZoneProblem::None:
    case ZoneProblem::NoSuchDate: return "";
    case ZoneProblem::NoSuchZone:
        return "De tijdzone " + name + " ontbreekt in " + zoneFolder() +
               ": de tijdzone van de plaats is onbekend. Vul de tijdzone zelf in (of herstel het pakket tzdata).";
    case ZoneProblem::Unreadable:
        return "Het bestand " + zoneFolder() + "/" + name +
               " is beschadigd: de tijdzone van de plaats is onbekend. Vul de tijdzone zelf in (of herstel het "
               "pakket tzdata).";
    }
    return "";
}

}  // namespace velmaroon
