/*
 * Checks the conversions between typed text and chart values: dates, clock times, angles and time
 * zones. The reading tests run tables of texts, some only half typed, and compare the numbers that
 * come out. The formatting test goes the other way, including values that give an empty text. The
 * last test joins both directions, so a shown form that can't be read back fails there. Times,
 * angles and offsets are whole minutes throughout.
 */
#include "text/text_forms.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

class TextForms : public ::testing::Test {
protected:
    const String (&monthNames)[12] = dutchMonthNames();
};

TEST_F(TextForms, ParseDate) {
    struct Case {
        const char* text;
        int startMonth, startYear;  // the chart's fields before
        // An expected day of -1 is what a fresh ChartRecord holds, so it shows that parseDate left
        // the day alone.
        int day, month, year;
    };
    // A two-digit year falls in the 1900s: 50 gives 1950 and 05 gives 1905. Once a year is read,
    // day and month are brought into range, so 31 februari 1952 ends on the 29th and month 13
    // becomes 12.
    const Case cases[] = {
        {"12 januari 1950", 0, 0, 12, 1, 1950},
        {"12 Januari 1950", 0, 0, 12, 1, 1950},
        {"12-1-1950", 0, 0, 12, 1, 1950},
        {"12.1.50", 0, 0, 12, 1, 1950},
        {"5 mei 1950", 0, 0, 5, 5, 1950},
        {"05/05/1950", 0, 0, 5, 5, 1950},
        {"1 oct 1950", 0, 0, 1, 10, 1950},
        {"  3 maart 2001 ", 0, 0, 3, 3, 2001},
        {"31 februari 1951", 0, 0, 28, 2, 1951},
        {"31 februari 1952", 0, 0, 29, 2, 1952},
        {"29 feb 1900", 0, 0, 28, 2, 1900},  // Gregorian: no leap year
        {"29 feb 1500", 0, 0, 29, 2, 1500},  // Julian: a leap year
        {"31-4-1990", 0, 0, 30, 4, 1990},
        {"7 okt 1960", 0, 0, 7, 10, 1960},
        {"12 mrt 1950", 10, 0, 12, 3, 1950},  // not the month the chart had
        {"15 okt 1582", 12, 0, 15, 10, 1582},
        {"12 maa 1950", 0, 0, 12, 3, 1950},
        {"1 sept 1950", 0, 0, 1, 9, 1950},
        {"1 sep. 1950", 0, 0, 1, 9, 1950},
        {"1 okt. 1950", 0, 0, 1, 10, 1950},
        {"3 oktober 2001", 0, 0, 3, 10, 2001},
        {"3 Maart 2001", 0, 0, 3, 3, 2001},
        {"3 mei 2001", 0, 0, 3, 5, 2001},
        {"9 dec 2001", 0, 0, 9, 12, 2001},
        {"7 xyz 1960", 4, 0, 7, 4, 1960},   // no month name: the month is kept
        {"1950-05-12", 0, 0, 12, 5, 1950},  // year first
        {"1950/5/2", 0, 0, 2, 5, 1950},
        {"2001-02-31", 0, 0, 28, 2, 2001},
        {"1950-mrt-12", 0, 0, 12, 3, 1950},
        {"1950-05", 6, 1970, -1, 6, 1970},  // typing: no day yet, nothing changes
        {"1950-mei", 6, 1970, -1, 6, 1970},
        {"1-1-05", 0, 0, 1, 1, 1905},
        {"0 jan 1950", 0, 0, 1, 1, 1950},
        {"1 13 1950", 0, 0, 1, 12, 1950},
        {"ab januari 1950", 0, 0, 1, 1, 1950},  // no leading digit: day 0, clamped to 1
        {"1234", 6, 1970, -1, 6, 1970},         // 4 characters: nothing changes
        {"12 ja", 6, 1970, 12, 6, 1970},        // typing: the day alone so far
        {"12 jan", 6, 1970, 12, 1, 1970},       // month found, no year yet
        {"12-13", 6, 1970, 12, 13, 1970},       // no year: nothing is clamped yet
        {"     ", 6, 1970, 0, 6, 1970},
    };
    for (const Case& c : cases) {
        // A fresh record for each row, so no field carries over; the rows expecting -1 depend on
        // the default day.
        ChartRecord chart;
        chart.month = static_cast<std::int16_t>(c.startMonth);
        chart.year = static_cast<std::int16_t>(c.startYear);
        parseDate(c.text, chart, monthNames);
        EXPECT_EQ(chart.day, c.day) << c.text;
        EXPECT_EQ(chart.month, c.month) << c.text;
        EXPECT_EQ(chart.year, c.year) << c.text;
    }
}

TEST_F(TextForms, ClockTimesAnglesAndZones) {
    struct Time {
        const char* text;
        int minutes;
    };
    // Minutes after midnight: 14:30 is 14 * 60 + 30 = 870. With pm, 12 hours are added to 2.30 but
    // not to 12. Hours from 24 up give 0, as does a text without digits.
    const Time times[] = {
        {"14:30", 870},  {"2.30 pm", 870}, {"2 30pm", 870}, {"1430", 870},   {"14", 840},    {"12:15 am", 735},
        {"00:15", 15},   {"25:00", 0},     {"24:00", 0},    {"23:59", 1439}, {"12:00", 720}, {"0:30", 30},
        {"11 PM", 1380}, {" 9.05 ", 545},  {"", 0},         {"pm", 0},       {"x 12", 12},   {"24", 0},
        {"44", 0},       {"12 pm", 720},   {"1 pm", 780},
    };
    for (const Time& t : times) EXPECT_EQ(parseClockTime(t.text), t.minutes) << t.text;

    // Degrees times 60 plus minutes. A point only separates, so 4.5 is 4 * 60 + 5 = 245. Three
    // digits are all degrees (123 gives 7380); in four or five the last two are minutes, so 1234
    // gives 754. 999 99 would come to 60039 and is held at 19999.
    const Time angles[] = {
        {"52 05", 3125}, {"52'05", 3125},   {"5", 300},       {"4.5", 245},      {"", 0},
        {"123", 7380},   {"174'00", 10440}, {"123 45", 7425}, {"17400", 10440},  {"180'00", 10800},
        {"095", 5700},   {"95", 5700},      {"1234", 754},    {"999 99", 19999}, {"106 49", 6409},
    };
    for (const Time& a : angles) EXPECT_EQ(parseAngle(a.text), a.minutes) << a.text;

    struct Zone {
        const char* text;
        int offset;
        int sign;
    };
    // Unlike in the angles, a fraction here is part of an hour: -5.5 is -330 and 5,75 is 345. A
    // plain offset keeps its typed sign, while UTC or GMT in front turns it round, so UTC+1 is
    // -60. An offset of 0 has sign 1.
    const Zone zones[] = {
        // clang-format off
        {"-1:00", -60, -1},  {"-01", -60, -1},      {"2", 120, 1},       {" - 1 ", -60, -1},  {"0", 0, 1},
        {"+01:00", 60, 1},   {"+1:00", 60, 1},      {"+14:00", 840, 1},  {"-13:00", -780, -1}, {"-5.5", -330, -1},
        {"5,75", 345, 1},    {"-5.25", -315, -1},   {"-1 30", -90, -1},  {"-0130", -90, -1},  {"530", 330, 1},
        // clang-format on
        {"-01:00 uur", -60, -1},
        // Texts that name the international convention: hours ahead of Greenwich.
        {"UTC+1", -60, -1},
        {"utc -03:30", 210, 1},
        {"GMT+2", -120, -1},
        {"UTC", 0, 1},
        {"UTC+5:45", -345, -1},
        {"UTC 7", -420, -1},
        {"GMT-5.5", 330, 1},
    };
    for (const Zone& z : zones) {
        // Starts at 0, which no row expects, so a parse that didn't set the sign would fail.
        std::int16_t sign = 0;
        EXPECT_EQ(parseZone(z.text, sign), std::optional<std::int16_t>(z.offset)) << z.text;
        EXPECT_EQ(sign, z.sign) << z.text;
    }
    // None of these holds a digit. Bare UTC is accepted as 0 above, but UTC+ has a sign without a
    // number and is refused.
    for (const char* text : {"CET", "nonsense", "", "-", "+", "UTC+", "utcx", "+ uur"}) {
        std::int16_t sign = 7;
        EXPECT_EQ(parseZone(text, sign), std::nullopt) << text;
        EXPECT_EQ(sign, 7) << text;  // left as it was
    }
    // What the zone label needs to know besides the offset.
    EXPECT_TRUE(readZone("+07:00").plusSign);
    EXPECT_FALSE(readZone("07:00").plusSign);
    EXPECT_FALSE(readZone("UTC+7").plusSign);
    EXPECT_TRUE(readZone("UTC+7").namedConvention);
}

TEST_F(TextForms, Formatting) {
    struct Shown {
        int value;
        const char* text;
    };
    // Hours don't wrap at 24: 1500 still shows as 25:00, but one minute more gives an empty text.
    const Shown clock[] = {{0, "00:00"},  {735, "12:15"},  {870, "14:30"}, {1439, "23:59"}, {720, "12:00"},
                           {30, "00:30"}, {1500, "25:00"}, {1501, ""},     {30000, ""}};
    for (const Shown& s : clock) EXPECT_EQ(formatClockTime(s.value), String(s.text)) << s.value;

    const Shown angle[] = {{3125, "52'05"}, {300, "05'00"}, {10800, "180'00"}, {0, "00'00"}, {30000, ""}};
    for (const Shown& s : angle) EXPECT_EQ(formatAngle(s.value), String(s.text)) << s.value;
    // Zero and positive values get WL, negative ones OL; the digits come from the size alone, 293
    // being 4 * 60 + 53.
    const Shown longitude[] = {{-293, "04'53 OL"}, {293, "04'53 WL"}, {0, "00'00 WL"}, {30000, ""}};
    for (const Shown& s : longitude) EXPECT_EQ(formatLongitude(s.value), String(s.text)) << s.value;
    const Shown latitude[] = {{3122, "52'02 NB"}, {-2000, "33'20 ZB"}, {30000, ""}};
    for (const Shown& s : latitude) EXPECT_EQ(formatLatitude(s.value), String(s.text)) << s.value;

    const Shown zone[] = {
        {-60, "-01:00"}, {0, "00:00"},   {120, "02:00"},   {-90, "-01:30"}, {30000, ""},
        {-30000, ""},    {720, "12:00"}, {-780, "-13:00"}, {-840, "-14:00"}};  // hours of 13 and more kept
    for (const Shown& s : zone) EXPECT_EQ(formatZone(s.value), String(s.text)) << s.value;
    // The sign is the reverse of the stored one, and minutes appear only when they aren't zero:
    // 210 is UTC-3:30 but -60 is UTC+1.
    const Shown international[] = {{-60, "UTC+1"},  {0, "UTC"},      {210, "UTC-3:30"}, {-345, "UTC+5:45"},
                                   {-420, "UTC+7"}, {720, "UTC-12"}, {-840, "UTC+14"},  {30000, ""}};
    for (const Shown& s : international) EXPECT_EQ(internationalZone(s.value), String(s.text)) << s.value;

    EXPECT_EQ(pad2(5), String("05"));
    EXPECT_EQ(pad2(0), String("00"));
    EXPECT_EQ(pad2(12), String("12"));
    EXPECT_EQ(signOf(0), 1);
    EXPECT_EQ(signOf(-1), -1);

    EXPECT_EQ(formatDate(5, 5, 1950, monthNames), String("5 Mei 1950"));
    EXPECT_EQ(formatDate(12, 10, 2001, monthNames), String("12 Oktober 2001"));
    EXPECT_EQ(formatDate(-1, 0, 0, monthNames), String(""));
    EXPECT_EQ(formatDate(12, 13, 1970, monthNames), String("12 December 1970"));  // half-typed month
    EXPECT_EQ(formatDate(1, 0, 1970, monthNames), String("1 Januari 1970"));
}

TEST_F(TextForms, ShownFormsReadBack) {
    for (int t = 0; t < 1440; ++t) ASSERT_EQ(parseClockTime(formatClockTime(t)), t) << t;
    for (int v = 0; v <= 180 * 60; v += 7) ASSERT_EQ(parseAngle(formatAngle(v)), v) << v;
    // Steps of 15 from -1439 run through -14, 1 and 16 and never land on a whole quarter, so both
    // zone forms must carry their minutes through. The international form is reversed twice, once
    // when written and once when read.
    for (int z = -1439; z <= 1439; z += 15) {
        std::int16_t sign = 0;
        ASSERT_EQ(parseZone(formatZone(z), sign), std::optional<std::int16_t>(z)) << z;
        ASSERT_EQ(parseZone(internationalZone(z), sign), std::optional<std::int16_t>(z)) << z;
    }
    // Day 28 exists in every month, so no clamping of the day can interfere with the round trip.
    for (int month = 1; month <= 12; ++month) {
        ChartRecord chart;
        parseDate(formatDate(28, month, 1999, monthNames), chart, monthNames);
        EXPECT_EQ(chart.month, month);
        EXPECT_EQ(chart.day, 28);
        EXPECT_EQ(chart.year, 1999);
    }
}

}  // namespace
}  // namespace velmaroon
