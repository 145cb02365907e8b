#include "engine/calendar.h"

#include <cmath>

namespace velmaroon {

namespace generic {

template <class Real>
Real dayNumber(int day, int month, int year) {
    // Months counted from March of the year -4800, so that the leap day ends a year.
    const Real x = 12 * (static_cast<Real>(year) + 4800) + month - 3;
    const Real monthInYear = std::fmod(x, Real(12));
    Real j = std::floor((365 * x + 2 * monthInYear + 7) / 12) + day + std::floor(x / 48) - 32083;
    if (j >= 2299171) j += std::floor(x / 4800) - std::floor(x / 1200) + 38;  // Gregorian
    return j;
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
