#include "engine/calendar.h"

#include <cmath>

namespace velmaroon {

namespace generic {

namespace {

constexpr long long floorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

template <class Real>
Real dayNumber(int day, int month, int year) {
    // Months counted from March of the year -4800, so that the leap day ends a year.
    // Whole numbers throughout: every quotient is rounded down, exactly, and the
    // month in the year takes the sign of x, as a remainder of real numbers does.
    const long long x = 12 * (static_cast<long long>(year) + 4800) + month - 3;
    const long long monthInYear = x % 12;
    long long j = floorDiv(365 * x + 2 * monthInYear + 7, 12) + day + floorDiv(x, 48) - 32083;
    if (j >= 2299171) j += floorDiv(x, 4800) - floorDiv(x, 1200) + 38;  // Gregorian
    return static_cast<Real>(j);
}

template double dayNumber<double>(int, int, int);
template long double dayNumber<long double>(int, int, int);

}  // namespace generic

std::int16_t daysInMonth(int month, int year) {
    static constexpr std::int16_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && year % 4 == 0 && !(year > 1582 && year % 100 == 0 && year % 400 != 0)) return 29;
    return lengths[month - 1];
}

}  // namespace velmaroon
