#pragma once
// Angle conventions shared by the whole engine: the degree-radian factor, the
// reduction of an angle into one turn, the stored integer form of a longitude and
// the quadrant rule that turns a sine-like and a cosine-like value into an angle.
//
// The engine is written once for any floating type (namespace generic) and
// shipped in double; the long double build of the same code is kept as the
// reference that bench/precision_bench checks every stored value against.
#include <cmath>
#include <cstdint>

namespace velmaroon {

namespace generic {

// Radians per degree, and the derived half turn and degrees per radian, in the
// computing type.
template <class Real>
inline constexpr Real radiansPerDegree = 0.017453292519943295L;
template <class Real>
inline constexpr Real halfTurn = 180 * 0.017453292519943295L;  // π, radians
template <class Real>
inline constexpr Real fullTurn = 360 * 0.017453292519943295L;  // 2π, radians
template <class Real>
inline constexpr Real degreesPerRadian = 1 / 0.017453292519943295L;

// Every value the engine rounds to its stored form, in order, while a caller
// (the precision benchmark) lists them; null otherwise. One chart at a time.
template <class Real>
struct RoundingTrace {
    static constexpr int capacity = 64;
    Real value[capacity];  // degrees·100 + 0.5, before truncation
    int count = 0;
};
template <class Real>
inline RoundingTrace<Real>* roundingTrace = nullptr;

// The remainder of an angle in degrees by 360, with the sign of the angle: the
// same as std::fmod(degrees, 360) to the last bit. Within two turns that is the
// angle itself or the angle less (or plus) 360, both exact, and the library's
// remainder is not needed.
template <class Real>
Real remainder360(Real degrees) {
    if (std::fabs(degrees) < 360) return degrees;
    if (degrees >= 360 && degrees < 720) return degrees - 360;
    if (degrees < -360 && degrees > -720) return degrees + 360;  // -360 itself gives -0
    return std::fmod(degrees, Real(360));
}

template <class Real>
Real normaliseDegrees(Real degrees) {
    Real r = remainder360(degrees);
    if (r < 0) r += 360;
    return r;
}

template <class Real>
std::int32_t toCentidegrees(Real degrees) {
    const Real v = degrees * 100 + Real(0.5);
    if (RoundingTrace<Real>* trace = roundingTrace<Real>; trace && trace->count < trace->capacity)
        trace->value[trace->count++] = v;
    if (std::isnan(v)) return 0;
    if (v >= Real(2147483647.0)) return INT32_MAX;
    if (v <= Real(-2147483648.0)) return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

template <class Real>
Real quadrantAngle(Real n, Real d) {
    if (d == 0) return n > 0 ? halfTurn<Real> / 2 : n < 0 ? 3 * halfTurn<Real> / 2 : 0;
    const Real q = n / d;
    if (q == 0) return d < 0 ? halfTurn<Real> : 0;  // the arctangent of -0 is not negative
    Real a = std::atan(q);
    if (a < 0) a += halfTurn<Real>;
    if (n < 0) a += halfTurn<Real>;
    return a;
}

}  // namespace generic

// Radians per degree, and the derived half turn and degrees per radian.
inline constexpr double radiansPerDegree = generic::radiansPerDegree<double>;
inline constexpr double halfTurn = generic::halfTurn<double>;  // π, radians
inline constexpr double fullTurn = generic::fullTurn<double>;  // 2π, radians
inline constexpr double degreesPerRadian = generic::degreesPerRadian<double>;

// An angle in degrees reduced into [0, 360): the remainder by 360, plus 360 when
// that is still negative. -30 gives 330, 725 gives 5. A negative value a few
// ulps below 0 gives 360 itself, which the stored form turns into 36000.
// Not-a-number stays not-a-number.
inline double normaliseDegrees(double degrees) { return generic::normaliseDegrees(degrees); }

// The stored integer of an angle in degrees: hundredths of a degree, halves going
// up (x·100 + 0.5 truncated toward zero). 123.455 gives 12346, 359.996 gives
// 36000. Never undefined: not-a-number gives 0 and values beyond the 32-bit range
// give the nearest end of that range.
inline std::int32_t toCentidegrees(double degrees) { return generic::toCentidegrees(degrees); }

// The angle, in radians in [0, 2π), whose sine is proportional to n and whose
// cosine is proportional to d: the arctangent of n/d, plus π when that is
// negative, plus another π when n is negative. A quotient of zero (n = 0, or d
// infinite) gives π when d is negative and 0 otherwise; d = 0 gives π/2 or 3π/2
// by the sign of n (0 when n is 0 as well). quadrantAngle(1, -1) is 3π/4.
inline double quadrantAngle(double n, double d) { return generic::quadrantAngle(n, d); }

}  // namespace velmaroon
