#include "engine/calendar.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(DayNumber, CivilDates) {
    struct Case {
        int day, month, year;
        double expected;
    };
    const Case cases[] = {
        {1, 1, 2000, 2451545},
        {31, 12, 1899, 2415020},
        {1, 1, 1900, 2415021},
        {4, 10, 1582, 2299160},
        {15, 10, 1582, 2299161},  // the Gregorian reform
        {1, 1, -4712, 0},
        {1, 3, 2000, 2451605},
        {28, 2, 1900, 2415079},
        {1, 3, 1900, 2415080},
        // Before March of -4800 the month count is negative and its remainder by 12
        // keeps the sign; the ends of the 16-bit years.
        {1, 1, -4800, -32144},
        {1, 3, -4801, -32448},
        {15, 6, -10000, -1931278},
        {31, 12, -32768, -10247091},
        {1, 1, 32767, 13688961},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dayNumber(c.day, c.month, c.year), c.expected) << c.day << "-" << c.month << "-" << c.year;
}

TEST(DayNumber, DaysAroundTheReformAreJulian) {
    // 5 to 14 October 1582 do not exist in the Gregorian calendar; they are
    // reckoned in the Julian one and so fall after 4 October.
    for (int day = 5; day <= 14; ++day) EXPECT_EQ(dayNumber(day, 10, 1582), 2299160 + (day - 4)) << day;
}

TEST(DaysInMonth, LengthsAndLeapYears) {
    struct Case {
        int month, year, expected;
    };
    const Case cases[] = {{2, 1900, 28}, {2, 2000, 29},  {2, 1500, 29}, {2, 1996, 29}, {2, 1997, 28}, {4, 2021, 30},
                          {1, 2021, 31}, {12, 2021, 31}, {2, 1100, 29}, {0, 2000, 0},  {13, 2000, 0}};
    for (const Case& c : cases) EXPECT_EQ(daysInMonth(c.month, c.year), c.expected) << c.month << "/" << c.year;
}

}  // namespace
}  // namespace velmaroon
