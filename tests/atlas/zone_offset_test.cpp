// The legal offset of a date, checked against the zone data as zdump prints it
// (data/zdump.txt): the expected offset of each case is read from that listing
// by a search of its own, not from the library the program uses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atlas/zone_offset.h"

namespace velmaroon {
namespace {

// One line of zdump -v: from the instant `ut` on (seconds since 1970, UT) the
// zone is gmtoff seconds east of Greenwich.
struct Sample {
    long long ut;
    long long gmtoff;
    bool isdst;
};

// One block of the listing: what zdump -v -c LO,HI ZONE printed.
struct Block {
    std::string zone;
    int fromYear = 0, toYear = 0;  // years fromYear..toYear-1
    std::vector<Sample> samples;
};

long long secondsOf(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day)};
    return date.time_since_epoch().count() * 86400LL + hour * 3600 + minute * 60 + second;
}

std::vector<Block> readListing() {
    std::ifstream file(VELMAROON_TEST_DATA "/zdump.txt");
    EXPECT_TRUE(file) << "data/zdump.txt is missing";
    static const std::string months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::vector<Block> blocks;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "zdump") {
            Block block;
            std::string option, range;
            words >> option >> option >> range >> block.zone;
            block.fromYear = std::stoi(range.substr(0, range.find(',')));
            block.toYear = std::stoi(range.substr(range.find(',') + 1));
            blocks.push_back(block);
            continue;
        }
        // Zone  Wed May 15 01:40:28 1929 UT = Wed May 15 03:00:00 1929 NST isdst=1 gmtoff=4772
        std::string weekday, month, clock, ut, equals, rest;
        unsigned day = 0;
        int year = 0;
        words >> weekday >> month >> day >> clock >> year >> ut;
        unsigned monthNumber = 0;
        while (monthNumber < 12 && months[monthNumber] != month) ++monthNumber;
        Sample sample{};
        sample.ut = secondsOf(year, monthNumber + 1, day, std::stoi(clock.substr(0, 2)), std::stoi(clock.substr(3, 2)),
                              std::stoi(clock.substr(6, 2)));
        for (std::string word; words >> word;) {
            if (word.rfind("isdst=", 0) == 0) sample.isdst = word.substr(6) == "1";
            if (word.rfind("gmtoff=", 0) == 0) sample.gmtoff = std::stoll(word.substr(7));
        }
        EXPECT_FALSE(blocks.empty());
        EXPECT_EQ(first, blocks.back().zone);
        blocks.back().samples.push_back(sample);
    }
    return blocks;
}

// What the listing says of a local clock time: the offset in force, the first
// occurrence of a doubled time, the offset before the change for a skipped one.
struct Expected {
    long long gmtoff = 0;
    bool isdst = false;
    bool ambiguous = false;
    bool nonexistent = false;
};

Expected expectedAt(const Block& block, long long local) {
    const auto inForce = [&](long long ut) {
        const Sample* found = &block.samples.front();
        for (const Sample& sample : block.samples)
            if (sample.ut <= ut) found = &sample;
        return *found;
    };
    std::set<long long> offsets;
    for (const Sample& sample : block.samples) offsets.insert(sample.gmtoff);
    std::vector<std::pair<long long, Sample>> occurrences;  // (ut, sample) where local time occurs
    for (long long gmtoff : offsets) {
        const Sample sample = inForce(local - gmtoff);
        if (sample.gmtoff == gmtoff) occurrences.push_back({local - gmtoff, sample});
    }
    Expected expected;
    if (!occurrences.empty()) {
        const auto first = std::min_element(occurrences.begin(), occurrences.end(),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        expected.gmtoff = first->second.gmtoff;
        expected.isdst = first->second.isdst;
        expected.ambiguous = occurrences.size() > 1;
        return expected;
    }
    for (std::size_t i = 1; i < block.samples.size(); ++i) {
        const Sample& before = block.samples[i - 1];
        const Sample& after = block.samples[i];
        if (local >= after.ut + before.gmtoff && local < after.ut + after.gmtoff) {
            expected.gmtoff = before.gmtoff;
            expected.isdst = before.isdst;
            expected.nonexistent = true;
            return expected;
        }
    }
    ADD_FAILURE() << "the listing says nothing of this time in " << block.zone;
    return expected;
}

struct Case {
    const char* zone;
    int day, month, year, localMinutes;
    const char* what;
};

const Case cases[] = {
    {"Europe/Amsterdam", 15, 1, 1930, 720, "Amsterdam time, 19 min 32 s ahead of Greenwich"},
    {"Europe/Amsterdam", 15, 7, 1930, 720, "Amsterdam summer time, 1 h 19 min 32 s ahead"},
    {"Europe/Amsterdam", 15, 7, 1938, 720, "summer time of the rounded +00:20"},
    {"Europe/Amsterdam", 15, 7, 1943, 720, "German summer time in the war"},
    {"Europe/Amsterdam", 15, 1, 1950, 720, "Central European time"},
    {"Europe/Amsterdam", 15, 7, 1960, 720, "no summer time from 1946 to 1976"},
    {"Europe/Amsterdam", 15, 7, 1980, 720, "summer time again"},
    {"Europe/Amsterdam", 29, 3, 2026, 150, "02:30 skipped when summer time began"},
    {"Europe/Amsterdam", 25, 10, 2026, 150, "02:30 twice when summer time ended"},
    {"Europe/Amsterdam", 25, 10, 2026, 210, "03:30 just after the doubled hour"},
    {"Europe/Brussels", 15, 1, 1930, 720, "Greenwich time in Belgium"},
    {"Europe/Brussels", 15, 7, 1930, 720, "Belgian summer time"},
    {"Europe/Brussels", 15, 7, 1943, 720, "German summer time in Belgium"},
    {"Europe/London", 15, 1, 1969, 720, "British standard time, an hour ahead all year"},
    {"Asia/Jakarta", 15, 7, 1950, 720, "+07:30"},
    {"America/Paramaribo", 15, 7, 1950, 720, "-03:30"},
    {"Pacific/Auckland", 15, 1, 2026, 720, "New Zealand summer time in January"},
    // After 2037, where the zone files stop listing the changes of the clocks.
    {"Europe/Amsterdam", 15, 7, 2040, 720, "summer time in 2040"},
    {"Europe/Amsterdam", 25, 3, 2040, 150, "02:30 skipped in 2040"},
    {"Europe/Amsterdam", 28, 10, 2040, 150, "02:30 twice in 2040"},
    {"America/New_York", 15, 1, 2066, 720, "winter in 2066"},
    {"America/New_York", 14, 3, 2066, 150, "02:30 skipped in 2066"},
    {"America/New_York", 7, 11, 2066, 90, "01:30 twice in 2066"},
};

TEST(ZoneOffset, AgreesWithTheZoneListing) {
    const std::vector<Block> blocks = readListing();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.day) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.year) + " " + std::to_string(c.localMinutes) + ": " + c.what);
        const Block* block = nullptr;
        for (const Block& b : blocks)
            if (b.zone == c.zone && c.year >= b.fromYear && c.year < b.toYear) block = &b;
        ASSERT_NE(block, nullptr) << "no block of the listing covers this case";
        const long long local = secondsOf(c.year, unsigned(c.month), unsigned(c.day), 0, 0, 0) + c.localMinutes * 60LL;
        const Expected expected = expectedAt(*block, local);

        const ZoneOffset offset = zoneOffsetAt(c.zone, c.day, c.month, c.year, c.localMinutes);
        ASSERT_TRUE(offset.known);
        // The program counts minutes west, whole: 1172 s east (Amsterdam time) is -20.
        EXPECT_EQ(offset.offsetMinutes, -std::lround(double(expected.gmtoff) / 60.0));
        EXPECT_EQ(offset.summerTime, expected.isdst);
        EXPECT_EQ(offset.ambiguous, expected.ambiguous);
        EXPECT_EQ(offset.nonexistent, expected.nonexistent);
    }
}

TEST(ZoneOffset, StandardOffsetAndIrishWinterTime) {
    // Summer time: the standard time is the time the clocks go back to.
    EXPECT_EQ(zoneOffsetAt("Europe/Amsterdam", 15, 7, 1930, 720).standardOffsetMinutes, -20);
    EXPECT_EQ(zoneOffsetAt("Europe/Amsterdam", 15, 7, 1980, 720).standardOffsetMinutes, -60);
    EXPECT_EQ(zoneOffsetAt("Europe/Amsterdam", 15, 1, 1980, 720).standardOffsetMinutes, -60);
    // The zone data flag Irish winter (Greenwich) time rather than the summer:
    // still the summer is the summer time.
    const ZoneOffset winter = zoneOffsetAt("Europe/Dublin", 15, 1, 2026, 720);
    const ZoneOffset summer = zoneOffsetAt("Europe/Dublin", 15, 7, 2026, 720);
    EXPECT_EQ(winter.offsetMinutes, 0);
    EXPECT_FALSE(winter.summerTime);
    EXPECT_EQ(summer.offsetMinutes, -60);
    EXPECT_TRUE(summer.summerTime);
    EXPECT_EQ(summer.standardOffsetMinutes, 0);
}

// A moment in Greenwich time has one offset: the clocks of the European Union
// change at 01:00 Greenwich time, those of New York at 02:00 local time.
TEST(ZoneOffset, AtAGreenwichMoment) {
    const struct {
        const char* zone;
        int day, month, year, minutes, offset;
        bool summer;
    } rows[] = {
        {"Europe/Amsterdam", 28, 3, 2027, 59, -60, false},  {"Europe/Amsterdam", 28, 3, 2027, 60, -120, true},
        {"Europe/Amsterdam", 31, 10, 2027, 59, -120, true}, {"Europe/Amsterdam", 31, 10, 2027, 60, -60, false},
        {"Europe/Amsterdam", 12, 5, 2027, 201, -120, true}, {"Europe/Amsterdam", 15, 7, 2050, 720, -120, true},
        {"Europe/Amsterdam", 12, 5, 1950, 810, -60, false}, {"America/New_York", 14, 3, 2027, 419, 300, false},
        {"America/New_York", 14, 3, 2027, 420, 240, true},  {"Asia/Kolkata", 1, 1, 2000, 0, -330, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.zone) + " " + std::to_string(r.day) + "-" + std::to_string(r.month) + "-" +
                     std::to_string(r.year) + " " + std::to_string(r.minutes));
        const ZoneOffset offset = zoneOffsetAtGreenwich(r.zone, r.day, r.month, r.year, r.minutes);
        ASSERT_TRUE(offset.known);
        EXPECT_EQ(offset.offsetMinutes, r.offset);
        EXPECT_EQ(offset.summerTime, r.summer);
        EXPECT_FALSE(offset.ambiguous || offset.nonexistent);
    }
    // Every minute of both change days of 2027: the clock time it gives has that
    // offset when looked up as a local time (the second, winter occurrence of a
    // doubled hour excepted, for which the local lookup takes the first).
    for (const int month : {3, 10}) {
        const int day = month == 3 ? 28 : 31;
        for (int minute = 0; minute < 1440; ++minute) {
            const ZoneOffset at = zoneOffsetAtGreenwich("Europe/Amsterdam", day, month, 2027, minute);
            const int local = minute - at.offsetMinutes;
            if (local >= 1440) continue;
            const ZoneOffset back = zoneOffsetAt("Europe/Amsterdam", day, month, 2027, local);
            if (back.ambiguous && !at.summerTime) continue;
            EXPECT_EQ(back.offsetMinutes, at.offsetMinutes) << month << " " << minute;
        }
    }
    EXPECT_FALSE(zoneOffsetAtGreenwich("Europe/Atlantis", 1, 1, 2000, 0).known);
    EXPECT_FALSE(zoneOffsetAtGreenwich("Europe/Amsterdam", 30, 2, 2000, 0).known);
}

TEST(ZoneOffset, UnknownZonesAndDatesAreNotKnown) {
    EXPECT_FALSE(zoneOffsetAt("Europe/Atlantis", 1, 1, 2000, 0).known);
    EXPECT_FALSE(zoneOffsetAt("", 1, 1, 2000, 0).known);
    EXPECT_FALSE(zoneOffsetAt("Europe/Amsterdam", 30, 2, 2000, 0).known);
    EXPECT_FALSE(zoneOffsetAt("Europe/Amsterdam", 1, 13, 2000, 0).known);
    EXPECT_FALSE(zoneOffsetAt("Europe/Amsterdam", 0, 1, 2000, 0).known);
}

TEST(ZoneOffset, DescribesTheOffsetForTheUser) {
    const struct {
        const char* zone;
        int day, month, year, minutes;
        const char* text;
    } rows[] = {
        {"Europe/Amsterdam", 15, 7, 2026, 720, "= UTC+2, zomertijd (Europe/Amsterdam)"},
        {"Europe/Amsterdam", 15, 1, 2026, 720, "= UTC+1, standaardtijd (Europe/Amsterdam)"},
        {"Europe/Amsterdam", 15, 7, 1960, 720, "= UTC+1 (Europe/Amsterdam)"},
        {"Europe/Amsterdam", 15, 1, 1930, 720, "= UTC+0:20, standaardtijd (Europe/Amsterdam)"},
        {"Asia/Jakarta", 15, 7, 1950, 720, "= UTC+7:30 (Asia/Jakarta)"},
        {"America/Paramaribo", 15, 7, 1950, 720, "= UTC-3:30 (America/Paramaribo)"},
        {"Europe/London", 15, 1, 2026, 720, "= UTC, standaardtijd (Europe/London)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(describeZoneOffset(zoneOffsetAt(row.zone, row.day, row.month, row.year, row.minutes), row.zone),
                  row.text);
    EXPECT_EQ(describeZoneOffset(ZoneOffset{}, "Europe/Atlantis"), "");
}

}  // namespace
}  // namespace velmaroon
