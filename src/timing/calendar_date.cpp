/*
 * Turns a day number into a Gregorian date, in integer arithmetic once the input is rounded down.
 * The forward formula yields both range limits at compile time, so a date that reaches the inverse
 * formula fits the record's 16-bit year.
 */
#include "timing/calendar_date.h"

#include <cmath>
#include <cstdint>

namespace velmaroon {

namespace {

// Integer division truncates toward zero, so an inexact negative quotient needs one less: -1 by 4
// gives -1, not 0.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Day number of a date in the Gregorian calendar, for the limits below.
constexpr std::int64_t gregorianDayNumber(std::int64_t day, std::int64_t month, std::int64_t year) {
    const std::int64_t a = floorDiv(14 - month, 12);
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    return day + floorDiv(153 * m + 2, 5) + 365 * y + floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400) - 32045;
}

constexpr std::int64_t firstDay = gregorianDayNumber(1, 1, -32768);
constexpr std::int64_t lastDay = gregorianDayNumber(31, 12, 32767);
static_assert(gregorianDayNumber(1, 1, 2000) == 2451545);

void setDate(ChartRecord& chart, std::int64_t day, std::int64_t month, std::int64_t year) {
    chart.day = static_cast<std::int16_t>(day);
    chart.month = static_cast<std::int16_t>(month);
    chart.year = static_cast<std::int16_t>(year);
}

}  // namespace

bool calendarDate(double x, ChartRecord& chart) {
    const double n = std::floor(x + 0.5);
    // NaN compares false with both limits and would reach the integer cast, which is undefined for
    // it.
    if (std::isnan(n)) return false;
    if (n < firstDay) {
        setDate(chart, 1, 1, -32768);
        return false;
    }
    if (n > lastDay) {
        setDate(chart, 31, 12, 32767);
        return false;
    }
    // Fliegel and Van Flandern, with divisions that round down so that day
    // numbers below zero come out right as well.
    std::int64_t L = static_cast<std::int64_t>(n) + 68569;
    const std::int64_t N = floorDiv(4 * L, 146097);
    L -= floorDiv(146097 * N + 3, 4);
    const std::int64_t I = floorDiv(4000 * (L + 1), 1461001);
    L = L - floorDiv(1461 * I, 4) + 31;
    const std::int64_t J = floorDiv(80 * L, 2447);
    const std::int64_t day = L - floorDiv(2447 * J, 80);
    // J counts months from March as 1, so L is 1 just for January and February, which belong to
    // the next year: 2451545 gives N 68, I 99, J 11, hence month 1 of 1900 + 99 + 1.
    L = floorDiv(J, 11);
    setDate(chart, day, J + 2 - 12 * L, 100 * (N - 49) + I + L);
    return true;
}

}  // namespace velmaroon
