/*
 * Checks the conversion from a day number to the day, month and year of a ChartRecord. Known dates
 * fix the scale and the rounding, long runs of consecutive days check the Gregorian month and leap
 * year rules, and dayNumber serves as the inverse from 15 October 1582 on. The last test covers
 * what happens at the ends of the 16-bit year and for input that is no number.
 */
#include "timing/calendar_date.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/calendar.h"
#include "engine/chart_record.h"

namespace velmaroon {
namespace {

struct Date {
    int day, month, year;
};

// A failed conversion is recorded but does not stop the test, so the caller then compares whatever
// the chart holds.
Date dateOf(double x) {
    ChartRecord chart;
    EXPECT_TRUE(calendarDate(x, chart)) << double(x);
    return {chart.day, chart.month, chart.year};
}

// Also right for negative years, since the remainder of an exact multiple is 0 whatever the sign.
// Year 0 exists and is a leap year.
bool gregorianLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

TEST(CalendarDateTest, KnownDates) {
    struct Case {
        double x;
        Date date;
    };
    // Whole day numbers fall on noon, so a date runs from half to half: 2451544.6 and 2451545.49
    // are both 1 January 2000.
    const Case cases[] = {
        {2451545, {1, 1, 2000}},    {2451544.6, {1, 1, 2000}},  // rounded to the nearest day number
        {2451545.49, {1, 1, 2000}}, {2451545.5, {2, 1, 2000}},  // 0h of the next date
        {2299161, {15, 10, 1582}},  {2299160, {14, 10, 1582}},  // Gregorian, though dayNumber(4, 10, 1582) is 2299160
        {2415020, {31, 12, 1899}},  {0, {24, 11, -4713}},
    };
    for (const Case& c : cases) {
        const Date d = dateOf(c.x);
        EXPECT_EQ(d.day, c.date.day) << double(c.x);
        EXPECT_EQ(d.month, c.date.month) << double(c.x);
        EXPECT_EQ(d.year, c.date.year) << double(c.x);
    }
}

// Day after day, each date follows the one before in the Gregorian calendar,
// also far before the year 0 and across the ends of centuries.
TEST(CalendarDateTest, ConsecutiveDaysFollowEachOther) {
    // Each run spans about 109 years and so crosses at least one century year. The first begins on
    // 1 January -32768 and the last ends on 31 December 32767, the outermost dates that fit.
    for (double from : {-10247206.0, -1200000.0, -1000.0, 2299100.0, 2415000.0, 2451400.0, 13689325.0 - 40000}) {
        Date previous = dateOf(from);
        for (int i = 1; i <= 40000; ++i) {
            const Date d = dateOf(from + i);
            // Built from the year of the day before, because the length of that month decides
            // whether the next day starts a new one.
            const int monthLength[] = {31, gregorianLeap(previous.year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30,
                                       31};
            Date expected = {previous.day + 1, previous.month, previous.year};
            if (expected.day > monthLength[previous.month - 1]) expected = {1, previous.month + 1, previous.year};
            if (expected.month > 12) expected = {1, 1, previous.year + 1};
            ASSERT_TRUE(d.day == expected.day && d.month == expected.month && d.year == expected.year)
                << "after " << previous.day << "-" << previous.month << "-" << previous.year << " came " << d.day << "-"
                << d.month << "-" << d.year;
            previous = d;
        }
    }
}

TEST(CalendarDateTest, InvertsDayNumberFromOctober1582On) {
    for (int year : {1582, 1583, 1700, 1900, 2000, 2100, 32767}) {
        // Earlier dates are left out because dayNumber counts them in the Julian calendar, while
        // calendarDate stays Gregorian.
        for (int month = year == 1582 ? 10 : 1; month <= 12; ++month) {
            for (int day = (year == 1582 && month == 10) ? 15 : 1; day <= daysInMonth(month, year); ++day) {
                const Date d = dateOf(dayNumber(day, month, year));
                ASSERT_TRUE(d.day == day && d.month == month && d.year == year) << day << "-" << month << "-" << year;
            }
        }
    }
}

// The year is a 16-bit field: dates beyond it stop at its ends.
TEST(CalendarDateTest, DatesBeyondSixteenBitYears) {
    ChartRecord chart;
    EXPECT_TRUE(calendarDate(13689325, chart));  // 31 December 32767
    EXPECT_EQ(chart.year, 32767);
    EXPECT_FALSE(calendarDate(13689326, chart));
    EXPECT_EQ(chart.day, 31);
    EXPECT_EQ(chart.month, 12);
    EXPECT_EQ(chart.year, 32767);
    EXPECT_TRUE(calendarDate(-10247206, chart));  // 1 January -32768
    EXPECT_EQ(chart.year, -32768);
    EXPECT_FALSE(calendarDate(-1e30L, chart));
    EXPECT_EQ(chart.day, 1);
    EXPECT_EQ(chart.month, 1);
    EXPECT_EQ(chart.year, -32768);
    // Infinity takes the reused chart from the lower end of the range to the upper one.
    EXPECT_FALSE(calendarDate(std::numeric_limits<double>::infinity(), chart));
    EXPECT_EQ(chart.year, 32767);
    ChartRecord untouched;
    untouched.day = 7;
    // NaN lies beyond neither end, so no date is written and the record keeps its day.
    EXPECT_FALSE(calendarDate(std::numeric_limits<double>::quiet_NaN(), untouched));
    EXPECT_EQ(untouched.day, 7);
}

}  // namespace
}  // namespace velmaroon
