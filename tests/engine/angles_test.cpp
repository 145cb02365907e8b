#include "engine/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velmaroon {
namespace {

TEST(Angles, NormaliseDegrees) {
    EXPECT_EQ(normaliseDegrees(-30), 330);
    EXPECT_EQ(normaliseDegrees(725), 5);
    EXPECT_EQ(normaliseDegrees(360), 0);
    EXPECT_EQ(normaliseDegrees(-720), 0);
    EXPECT_NEAR(normaliseDegrees(-1e9L - 0.25), 79.75, 1e-9);
}

// The remainder by 360 skips the library within two turns; it must still give
// the library's result to the last bit, the sign of a zero included.
TEST(Angles, RemainderBy360IsTheLibrarysRemainder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const double cases[] = {0.0,    -0.0,    1e-300, -1e-300, 359.99999999999994, 360.0,  -360.0,
                            360.5,  -360.5,  719.9999999999999,  720.0,  -720.0,  -719.9999999999999,
                            1080.25, -1080.25, 123456789.125, -1e15,   1e300,   inf,    -inf,   nan,
                            std::nextafter(360.0, 0.0), std::nextafter(-360.0, 0.0), std::nextafter(720.0, 0.0)};
    // clang-format on
    for (double x : cases) {
        const double expected = std::fmod(x, 360.0);
        const double got = generic::remainder360(x);
        EXPECT_EQ(std::isnan(got), std::isnan(expected)) << x;
        if (std::isnan(expected)) continue;
        EXPECT_EQ(got, expected) << x;
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << x;
    }
}

TEST(Angles, StoredFormRoundsHalvesUp) {
    EXPECT_EQ(toCentidegrees(123.455), 12346);
    EXPECT_EQ(toCentidegrees(123.454), 12345);
    EXPECT_EQ(toCentidegrees(0), 0);
    EXPECT_EQ(toCentidegrees(359.996), 36000);  // stored as 36000, meaning 0°
    EXPECT_EQ(toCentidegrees(normaliseDegrees(-1e-6)), 36000);
}

TEST(Angles, StoredFormIsDefinedForEveryInput) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(toCentidegrees(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(toCentidegrees(inf), INT32_MAX);
    EXPECT_EQ(toCentidegrees(-inf), INT32_MIN);
    EXPECT_EQ(toCentidegrees(1e30L), INT32_MAX);
}

TEST(Angles, QuadrantRule) {
    struct Case {
        double n, d, expectedDegrees;
    };
    const Case cases[] = {
        // clang-format off
        {1, 1, 45},   {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315},
        {0, 1, 0},    {0, -1, 180},  // a numerator of 0 over a negative denominator is 180°, not 0°
        {-0.0, -1, 180}, {-0.0, 1, 0},
        {1, 0, 90},   {-1, 0, 270}, {1, -0.0, 90}, {0, 0, 0},
        // clang-format on
        {1, -std::numeric_limits<double>::infinity(), 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(quadrantAngle(c.n, c.d) * degreesPerRadian, c.expectedDegrees, 1e-12) << c.n << ", " << c.d;
}

}  // namespace
}  // namespace velmaroon
