#pragma once
// Angle conventions shared by the whole engine: the degree-radian factor, the
// reduction of an angle into one turn, the stored integer form of a longitude and
// the quadrant rule that turns a sine-like and a cosine-like value into an angle.
#include <cmath>
#include <cstdint>

namespace velmaroon {

// Radians per degree, and the derived half turn and degrees per radian.
inline constexpr long double radiansPerDegree = 0.017453292519943295L;
inline constexpr long double halfTurn = 180 * radiansPerDegree;  // π, radians
inline constexpr long double fullTurn = 360 * radiansPerDegree;  // 2π, radians
inline constexpr long double degreesPerRadian = 1 / radiansPerDegree;

// An angle in degrees reduced into [0, 360): the remainder by 360, plus 360 when
// that is still negative. -30 gives 330, 725 gives 5. A negative value a few
// ulps below 0 gives 360 itself, which the stored form turns into 36000.
// Not-a-number stays not-a-number.
inline long double normaliseDegrees(long double degrees) {
    long double r = std::fmod(degrees, 360.0L);
    if (r < 0) r += 360;
    return r;
}

// The stored integer of an angle in degrees: hundredths of a degree, halves going
// up (x·100 + 0.5 truncated toward zero). 123.455 gives 12346, 359.996 gives
// 36000. Never undefined: not-a-number gives 0 and values beyond the 32-bit range
// give the nearest end of that range.
inline std::int32_t toCentidegrees(long double degrees) {
    const long double v = degrees * 100 + 0.5L;
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0L) return INT32_MAX;
    if (v <= -2147483648.0L) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

// The angle, in radians in [0, 2π), whose sine is proportional to n and whose
// cosine is proportional to d: the arctangent of n/d, plus π when that is
// negative, plus another π when n is negative. A quotient of zero (n = 0, or d
// infinite) gives π when d is negative and 0 otherwise; d = 0 gives π/2 or 3π/2
// by the sign of n (0 when n is 0 as well). quadrantAngle(1, -1) is 3π/4.
inline long double quadrantAngle(long double n, long double d) {
    if (d == 0) return n > 0 ? halfTurn / 2 : n < 0 ? 3 * halfTurn / 2 : 0;
    const long double q = n / d;
    if (q == 0) return d < 0 ? halfTurn : 0;  // the arctangent of -0 is not negative
    long double a = std::atan(q);
    if (a < 0) a += halfTurn;
    if (n < 0) a += halfTurn;
    return a;
}

}  // namespace velmaroon
