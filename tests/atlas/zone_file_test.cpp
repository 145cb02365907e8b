// The program's own reader of the system's zone files: every zone of the atlas
// from 2038 to 2100 against another reader of the same files (data/zone_offsets.txt,
// written by tools/make_zone_offsets.py with Python's zoneinfo), the forms of the
// rule at the end of a zone file, and damaged files in a scratch zone folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "atlas/zone_file.h"
#include "atlas/zone_offset.h"

namespace velmaroon {
namespace {

// ---- Every zone of the atlas, 2038-2100 ------------------------------------------

struct Change {
    long long seconds;  // after the start of the year, Greenwich time
    int east;           // minutes east from then on
    char flag;          // 'd' daylight time, 'w' winter time below the standard, ' ' neither
};

// One line of the listing. The offsets are minutes east at 00:00 Greenwich time on 1 January and
// at local noon on 15 January and 15 July. The changes must be in order of time, because each one
// is checked against the offset left by the one before.
struct YearLine {
    int year = 0;
    int startEast = 0, januaryEast = 0, julyEast = 0;
    char januaryFlag = ' ', julyFlag = ' ';
    std::vector<Change> changes;
};

// stoi stops at the first character that is not part of the number, and that character is the
// flag: "120d" gives 120 and 'd', "60" gives 60 and a blank.
void readOffset(const std::string& word, int& east, char& flag) {
    std::size_t used = 0;
    east = std::stoi(word, &used);
    flag = used < word.size() ? word[used] : ' ';
}

// The civil date and minutes after midnight of a local clock time in seconds since 1970.
struct LocalDate {
    int day, month, year, minutes;
};

LocalDate localDateOf(long long seconds) {
    using namespace std::chrono;
    // Rounds down, also before 1970, so that the minutes stay between 0 and 1439. For -1 second
    // this gives day -1 and minute 1439; plain division would give day 0 and a negative remainder.
    const long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return {int(unsigned(date.day())), int(unsigned(date.month())), int(date.year()),
            int((seconds - days * 86400) / 60)};
}

long long startOfYear(int year) {
    using namespace std::chrono;
    // The count is in days; the LL factor keeps the product in long long, since from 2038 on the
    // seconds no longer fit in 32 bits.
    return sys_days{std::chrono::year(year) / 1 / 1}.time_since_epoch().count() * 86400LL;
}

// Whether the other reader's flag says that the time is summer time: daylight
// time is, a winter time below the standard time (Irish winter) is not. An
// unflagged time is not, unless the zone flags its winter instead: then the
// program counts the time above that winter as the summer, and the test leaves
// it to the tests of that rule.
std::optional<bool> summerTimeOf(char flag, bool winterFlagged) {
    // No answer: the callers then fill in the program's own value, so that their comparison holds
    // by itself.
    if (flag == ' ' && winterFlagged) return std::nullopt;
    return flag == 'd';
}

// Each "zones" line of the listing names the zones for the year lines below it, and each year of
// such a line is checked for each of those zones. Failures are gathered and reported once at the
// end, because one wrong rule can fail thousands of checks.
TEST(ZoneFiles, EveryAtlasZoneFrom2038To2100AgreesWithAnotherReader) {
    std::ifstream file(VELMAROON_TEST_DATA "/zone_offsets.txt");
    ASSERT_TRUE(file) << "data/zone_offsets.txt is missing";
    std::vector<std::string> failures;
    long long checks = 0;
    std::vector<std::string> zones;
    std::set<std::string> seenZones;
    const auto check = [&](bool ok, const std::string& zone, const std::string& what) {
        ++checks;
        if (!ok) failures.push_back(zone + ": " + what);
    };
    const auto checkYear = [&](const std::string& zone, const YearLine& line) {
        // A winter flag anywhere in the year decides how the unflagged times of the whole year are
        // read, so it has to be known before the first comparison.
        bool winterFlagged = line.januaryFlag == 'w' || line.julyFlag == 'w';
        for (const Change& c : line.changes) winterFlagged = winterFlagged || c.flag == 'w';
        const std::string year = std::to_string(line.year);
        for (const auto& [month, east, flag] :
             {std::tuple{1, line.januaryEast, line.januaryFlag}, std::tuple{7, line.julyEast, line.julyFlag}}) {
            // The listing counts minutes east and the program minutes west, so the signs are
            // opposite: 60 in the data must come back as -60. Noon in mid-month is also expected
            // to be neither skipped nor doubled.
            const ZoneOffset noon = zoneOffsetAt(zone, 15, month, line.year, 720);
            check(noon.known && noon.offsetMinutes == -east && !noon.ambiguous && !noon.nonexistent, zone,
                  "15-" + std::to_string(month) + "-" + year + " 12:00 gives " + std::to_string(noon.offsetMinutes) +
                      ", the data " + std::to_string(-east));
            check(summerTimeOf(flag, winterFlagged).value_or(noon.summerTime) == noon.summerTime, zone,
                  "summer time on 15-" + std::to_string(month) + "-" + year);
        }
        check(zoneOffsetAtGreenwich(zone, 1, 1, line.year, 0).offsetMinutes == -line.startEast, zone,
              "1-1-" + year + " 00:00 Greenwich time");
        // The offset in force before the change at hand; it moves along at the end of each round.
        int before = line.startEast;
        for (const Change& c : line.changes) {
            const long long moment = startOfYear(line.year) + c.seconds;
            const std::string at = year + " +" + std::to_string(c.seconds) + " s";
            // A change takes effect at its very moment: one minute earlier the old offset must
            // still hold, at the moment itself the new one.
            for (const auto& [when, east] : {std::pair{moment - 60, before}, std::pair{moment, c.east}}) {
                // No offset has been added to these seconds, so the date and minutes that come out
                // are those of Greenwich.
                const LocalDate greenwich = localDateOf(when);
                const ZoneOffset offset =
                    zoneOffsetAtGreenwich(zone, greenwich.day, greenwich.month, greenwich.year, greenwich.minutes);
                check(offset.offsetMinutes == -east, zone,
                      "Greenwich moment " + at + (when < moment ? " minus a minute" : "") + " gives " +
                          std::to_string(offset.offsetMinutes) + ", the data " + std::to_string(-east));
            }
            const LocalDate after = localDateOf(moment);
            const bool summer =
                zoneOffsetAtGreenwich(zone, after.day, after.month, after.year, after.minutes).summerTime;
            check(summerTimeOf(c.flag, winterFlagged).value_or(summer) == summer, zone,
                  "summer time after the change at " + at);
            // The clock times around the change: the minute before it as the old
            // time tells it, the first skipped or doubled minute, and the first
            // minute after it as the new time tells it.
            if (c.east != before) {
                // What the old and the new time show at the moment of change. With 60 going to 120
                // at 01:00 Greenwich time, the old clock reads 02:00 and the new one 03:00, so
                // 02:00 to 02:59 is skipped. With 120 going back to 60 they read 03:00 and 02:00,
                // and the same hour comes twice.
                const long long oldClock = moment + before * 60LL, newClock = moment + c.east * 60LL;
                const bool forward = c.east > before;
                struct Probe {
                    long long clock;
                    int east;
                    bool ambiguous, nonexistent;
                    const char* what;
                };
                // The earlier of the two readings opens the skipped or doubled stretch and the
                // later one ends it. Within the stretch the program is expected to answer with the
                // old offset and to set the matching mark: nonexistent when the clock goes
                // forward, ambiguous when it goes back.
                const Probe probes[] = {
                    {(forward ? oldClock : newClock) - 60, before, false, false, "the minute before"},
                    {forward ? oldClock : newClock, before, !forward, forward, "the first skipped or doubled minute"},
                    {forward ? newClock : oldClock, c.east, false, false, "the first minute after"},
                };
                for (const Probe& p : probes) {
                    const LocalDate local = localDateOf(p.clock);
                    const ZoneOffset offset = zoneOffsetAt(zone, local.day, local.month, local.year, local.minutes);
                    check(offset.offsetMinutes == -p.east && offset.ambiguous == p.ambiguous &&
                              offset.nonexistent == p.nonexistent,
                          zone,
                          std::string(p.what) + " the change at " + at + ": " + std::to_string(offset.offsetMinutes) +
                              (offset.ambiguous ? " twice" : "") + (offset.nonexistent ? " skipped" : ""));
                }
            }
            before = c.east;
        }
    };
    for (std::string text; std::getline(file, text);) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream words(text);
        std::string first;
        words >> first;
        if (first == "zones") {
            // A new zones line replaces the list, while seenZones keeps the names of the whole
            // file for the count at the end.
            zones.clear();
            for (std::string zone; words >> zone;) zones.push_back(zone), seenZones.insert(zone);
            continue;
        }
        YearLine line;
        std::string start, january, july;
        words >> start >> january >> july;
        // The flag at the start of the year is not used. januaryFlag only holds it until the next
        // call overwrites it, so this call has to come before that one.
        readOffset(start, line.startEast, line.januaryFlag);
        readOffset(january, line.januaryEast, line.januaryFlag);
        readOffset(july, line.julyEast, line.julyFlag);
        for (std::string change; words >> change;) {
            // A change is written as seconds, '>' and the new offset with its flag: "7261200>120d"
            // is 84 days and one hour into the year, 120 minutes east, daylight time.
            const std::size_t arrow = change.find('>');
            Change c{std::stoll(change.substr(0, arrow)), 0, ' '};
            readOffset(change.substr(arrow + 1), c.east, c.flag);
            line.changes.push_back(c);
        }
        // The first word is one year or a range such as "2041-2043". Without a dash, substr takes
        // the whole word and the range is that single year.
        const std::size_t dash = first.find('-');
        const int from = std::stoi(first.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(first.substr(dash + 1));
        for (const std::string& zone : zones)
            for (int year = from; year <= to; ++year) {
                // The changes count from the start of the year, so the same line serves every year
                // of its range once the year is filled in.
                line.year = year;
                checkYear(zone, line);
            }
    }
    EXPECT_EQ(seenZones.size(), 391u) << "the listing covers every zone of the atlas";
    // Guards against a listing that is nearly empty, which would otherwise pass without having
    // compared much.
    EXPECT_GT(checks, 100000);
    std::string shown;
    // Shows at most 20 failures; the message still gives the full number.
    for (std::size_t i = 0; i < failures.size() && i < 20; ++i) shown += "\n  " + failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << checks << " checks fail:" << shown;
}

// ---- The rule at the end of a zone file -------------------------------------------

long long utc(int year, int month, int day, int hour, int minute) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / month / day};
    return date.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60;
}

TEST(ZoneFiles, ReadTheRuleInEveryFormTheFormatAllows) {
    const struct {
        const char* rule;
        int year;
        // In the first row summer starts at 02:00 on the standard clock, one hour east, which is
        // 01:00 Greenwich time. It ends at 03:00 on the daylight clock, two hours east, which is
        // 01:00 again.
        long long start, end;  // Greenwich time
        const char* what;
    } rows[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2040, utc(2040, 3, 25, 1, 0), utc(2040, 10, 28, 1, 0),
         "last Sundays, 02:00 and 03:00 local"},
        {"EST5EDT,M3.2.0,M11.1.0", 2066, utc(2066, 3, 14, 7, 0), utc(2066, 11, 7, 6, 0), "second and first Sundays"},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2040, utc(2040, 3, 25, 1, 0), utc(2040, 10, 28, 1, 0),
         "a change at -1:00, the evening before the Sunday"},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", 2040, utc(2040, 3, 24, 0, 0), utc(2040, 10, 26, 23, 0),
         "50 h after the fourth Thursday began"},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 2040, utc(2040, 9, 29, 14, 0), utc(2040, 3, 31, 14, 0),
         "southern summer: the end comes first in the year"},
        {"<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", 2040, utc(2040, 9, 29, 14, 0), utc(2040, 3, 31, 14, 0),
         "offsets and times with minutes"},
        {"XXX0YYY,J60/0,59/0", 2040, utc(2040, 3, 1, 0, 0), utc(2040, 2, 28, 23, 0),
         "J60 is 1 March, zero-based 59 is 29 February in a leap year"},
        {"XXX0YYY,J60/0,59/0", 2041, utc(2041, 3, 1, 0, 0), utc(2041, 2, 28, 23, 0),
         "and both 1 March in another year"},
        {"XXX+0:30:15YYY-1:00,J1/+167,J365/-167", 2041, utc(2041, 1, 7, 23, 30) + 15, utc(2041, 12, 24, 0, 0),
         "times of 167 h either way, an offset with seconds"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.rule) + " " + std::to_string(row.year) + ": " + row.what);
        const std::optional<ZoneRule> rule = parseZoneRule(row.rule);
        // These two must stop the test on failure, since the lines below look inside the rule and
        // its daylight part.
        ASSERT_TRUE(rule);
        ASSERT_TRUE(rule->daylight);
        const ZoneRuleChanges changes = zoneRuleChanges(*rule, row.year);
        EXPECT_EQ(changes.start, row.start);
        EXPECT_EQ(changes.end, row.end);
    }
    const std::optional<ZoneRule> eastern = parseZoneRule("EST5EDT");
    ASSERT_TRUE(eastern && eastern->daylight);
    // The offsets in a rule count west: EST5 is five hours west, and daylight time without an
    // offset of its own is one hour further east, so -4 hours.
    EXPECT_EQ(eastern->daylight->eastSeconds, -4 * 3600) << "an hour ahead of standard time by default";
    EXPECT_EQ(zoneRuleChanges(*eastern, 2066).start, utc(2066, 3, 14, 7, 0)) << "the default dates";
    const std::optional<ZoneRule> kolkata = parseZoneRule("IST-5:30");
    ASSERT_TRUE(kolkata);
    EXPECT_FALSE(kolkata->daylight);
    EXPECT_EQ(kolkata->standard.eastSeconds, 5 * 3600 + 1800);
    // A rule without daylight time has no change in any year, which is told by the end-of-time
    // value instead of a real moment.
    EXPECT_EQ(zoneRuleChanges(*kolkata, 2040).start, zoneTimeEnd) << "standard time only: no change";
    // Each text breaks one rule of the form: a name that is too short or not closed, no offset,
    // month 13, week 6, weekday 7, day J0, a missing second date, 168 hours where 167 is still
    // accepted above, or a stray comma or blank.
    for (const char* bad : {"", "CE-1", "CET", "<+03-3", "CET-1CEST,M13.1.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
                            "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,J0,J365", "CET-1CEST,M3.5.0",
                            "CET-1CEST,M3.5.0/168,M10.5.0", "CET-1CEST,M3.5.0,M10.5.0,", "CET-1 CEST"})
        EXPECT_FALSE(parseZoneRule(bad)) << '"' << bad << '"';
}

// A version 2 file without listed changes: the rule alone, as the footer gives it.
std::string fileOfRule(const std::string& rule) {
    // Header and data come to 54 bytes: 5 of magic and version, 15 unused, 24 of counts, 6 for the
    // one time type and 4 for its name. The counts have to match what follows them, or the reader
    // would look for the rule in the wrong place.
    std::string header("TZif2", 5);
    header += std::string(15, '\0');
    const auto counts = [](std::uint32_t typecnt, std::uint32_t charcnt) {
        std::string bytes;
        // Six numbers of four bytes each, highest byte first. The four zeros include the number of
        // listed changes.
        for (std::uint32_t count : {0u, 0u, 0u, 0u, typecnt, charcnt})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += char(count >> shift & 0xFF);
        return bytes;
    };
    // The length is given because the text consists of zero bytes; without it the string would end
    // at the first one and be empty.
    const std::string type("\0\0\0\0\0\0", 6);  // Greenwich time, not daylight, name at 0
    const std::string block = header + counts(1, 4) + type + std::string("UTC\0", 4);
    // A version 2 file holds its data twice, first with 32-bit and then with 64-bit times. With no
    // times listed, both copies are the same bytes. The rule follows between two line ends.
    return block + block + "\n" + rule + "\n";
}

TEST(ZoneFiles, DaylightTimeAllYearHasNoStandardPeriod) {
    // Daylight time starts at 00:00 standard time on 1 January, 05:00 Greenwich time. It ends 25
    // hours into 31 December on the daylight clock, which is 05:00 Greenwich time on the next 1
    // January. End and start coincide, so the moments around 05:00 are where a standard period
    // could wrongly turn up.
    const std::optional<ZoneData> zone = ZoneData::read(fileOfRule("EST5EDT4,0/0,J365/25"));
    ASSERT_TRUE(zone);
    for (const long long t : {utc(2040, 1, 1, 5, 0), utc(2040, 1, 1, 4, 59), utc(2040, 7, 1, 0, 0),
                              utc(2040, 12, 31, 23, 59), utc(2041, 1, 1, 5, 0)})
        EXPECT_EQ(zone->periodAt(t).type.eastSeconds, -4 * 3600) << t;
    const std::optional<ZoneData> utcOnly = ZoneData::read(fileOfRule("UTC0"));
    ASSERT_TRUE(utcOnly);
    EXPECT_EQ(utcOnly->periodAt(utc(3000, 1, 1, 0, 0)).end, zoneTimeEnd);
}

// ---- Damaged zone files ----------------------------------------------------------

// Points the program at a scratch zone folder for as long as it lives.
class ScratchZoneFolder {
public:
    ScratchZoneFolder() {
        // mkdtemp writes the real name over the X's, so it needs a string it may change.
        std::string pattern = testing::TempDir() + "zoneinfo-XXXXXX";
        folder_ = mkdtemp(pattern.data());
        const char* old = std::getenv("TZDIR");
        hadOld_ = old != nullptr;
        // Copied before setenv, which may make the pointer from getenv invalid.
        if (old) old_ = old;
        setenv("TZDIR", folder_.c_str(), 1);
    }
    ~ScratchZoneFolder() {
        // An unset variable is unset again rather than left empty, so later tests find the
        // surroundings as they were.
        if (hadOld_) setenv("TZDIR", old_.c_str(), 1);
        else unsetenv("TZDIR");
        std::filesystem::remove_all(folder_);
    }
    // A copy would remove the folder and put TZDIR back while the first object still relies on
    // both.
    ScratchZoneFolder(const ScratchZoneFolder&) = delete;
    ScratchZoneFolder& operator=(const ScratchZoneFolder&) = delete;

    std::string write(const std::string& zone, const std::string& bytes) const {
        const std::filesystem::path path = std::filesystem::path(folder_) / zone;
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before a test reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_, old_;
    bool hadOld_ = false;
};

// Reads from the fixed system folder, whatever TZDIR says. A missing file gives an empty string,
// which is why the callers check the size first.
std::string systemZoneFile(const std::string& zone) {
    std::ifstream file("/usr/share/zoneinfo/" + zone, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ZoneFiles, AZoneThatCannotBeReadIsNoZoneWithAMessage) {
    const std::string jakarta = systemZoneFile("Asia/Jakarta");
    ASSERT_GT(jakarta.size(), 100u);
    ScratchZoneFolder scratch;
    scratch.write("Asia/Jakarta", jakarta);
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(23);
    std::string noise(jakarta.size(), '\0');
    for (char& c : noise) c = char(random());
    scratch.write("Damaged/Random", noise);
    // With the right first bytes the noise gets past the check of the magic, and the counts that
    // follow are then random.
    scratch.write("Damaged/RandomAfterTheMagic", "TZif2" + noise);
    scratch.write("Damaged/Empty", "");
    // Every shorter length down to nothing, also the file that lacks just its last byte. The full
    // length is left out because that file is good.
    for (std::size_t length = 0; length < jakarta.size(); ++length)
        scratch.write("Truncated/" + std::to_string(length), jakarta.substr(0, length));
    // Simply opening a pipe that nobody writes to would wait forever, so the reader has to refuse
    // it as no regular file.
    ASSERT_EQ(mkfifo((scratch.folder() + "/Damaged/Fifo").c_str(), 0600), 0);

    // The undamaged copy must work first, or the failures below would prove nothing about the
    // damage. -450 is 7 hours 30 minutes east.
    const ZoneOffset good = zoneOffsetAt("Asia/Jakarta", 15, 7, 1950, 720);
    EXPECT_TRUE(good.known);
    EXPECT_EQ(good.offsetMinutes, -450) << "the scratch folder is the one read";
    EXPECT_EQ(zoneProblemText(good, "Asia/Jakarta"), "");

    std::vector<std::string> damaged = {"Damaged/Random", "Damaged/RandomAfterTheMagic", "Damaged/Empty",
                                        "Damaged/Fifo"};
    for (std::size_t length = 0; length < jakarta.size(); ++length)
        damaged.push_back("Truncated/" + std::to_string(length));
    for (const std::string& zone : damaged) {
        SCOPED_TRACE(zone);
        // The local and the Greenwich question must both report the damage.
        for (const auto& offset :
             {zoneOffsetAt(zone, 15, 7, 1950, 720), zoneOffsetAtGreenwich(zone, 15, 7, 1950, 720)}) {
            EXPECT_FALSE(offset.known);
            EXPECT_EQ(offset.problem, ZoneProblem::Unreadable);
        }
    }
    const std::string text = zoneProblemText(zoneOffsetAt("Damaged/Random", 15, 7, 1950, 720), "Damaged/Random");
    EXPECT_NE(text.find("Het bestand " + scratch.folder() + "/Damaged/Random is beschadigd"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Vul de tijdzone zelf in"), std::string::npos) << text;

    const ZoneOffset missing = zoneOffsetAt("Asia/Atlantis", 15, 7, 1950, 720);
    EXPECT_EQ(missing.problem, ZoneProblem::NoSuchZone);
    EXPECT_NE(zoneProblemText(missing, "Asia/Atlantis").find("ontbreekt in " + scratch.folder()), std::string::npos);
    // A folder, a path that climbs out, an absolute path and a doubled slash. Some of these exist
    // on disk or lead to a good file, yet none may be accepted as the name of a zone.
    for (const char* outside : {"Asia", "../zoneinfo/Asia/Jakarta", "/etc/passwd", "Asia//Jakarta"})
        EXPECT_EQ(zoneOffsetAt(outside, 15, 7, 1950, 720).problem, ZoneProblem::NoSuchZone) << outside;
    // The zone itself is good here, so the problem reported must be the date, 30 February.
    EXPECT_EQ(zoneOffsetAt("Asia/Jakarta", 30, 2, 1950, 720).problem, ZoneProblem::NoSuchDate);
}

// Every byte of a real file changed in turn: read or refused, never more.
TEST(ZoneFiles, EveryChangedByteIsReadOrRefused) {
    const std::string amsterdam = systemZoneFile("Europe/Amsterdam");
    ASSERT_GT(amsterdam.size(), 100u);
    for (std::size_t at = 0; at < amsterdam.size(); ++at) {
        std::string changed = amsterdam;
        // XOR with a value other than zero always gives a different byte: the first one, 'T' or
        // 0x54, becomes 0xF1.
        changed[at] = char(changed[at] ^ 0xA5);
        const std::optional<ZoneData> zone = ZoneData::read(changed);
        // The answers are not compared, since a changed byte can leave a readable file with other
        // times. The lookups only have to finish, for an early, a middle and a late moment.
        if (zone)
            for (const long long t : {utc(1900, 1, 1, 0, 0), utc(1943, 7, 1, 0, 0), utc(2050, 7, 1, 0, 0)})
                zone->periodAt(t);
    }
}

}  // namespace
}  // namespace velmaroon
