#include "engine/angles.h"

#include <gtest/gtest.h>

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
        {1, 1, 45},   {1, -1, 135}, {-1, -1, 225}, {-1, 1, 315},
        {0, 1, 0},    {0, -1, 180},  // a numerator of 0 over a negative denominator is 180°, not 0°
        {-0.0, -1, 180}, {-0.0, 1, 0},
        {1, 0, 90},   {-1, 0, 270}, {1, -0.0, 90}, {0, 0, 0},
        {1, -std::numeric_limits<double>::infinity(), 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(quadrantAngle(c.n, c.d) * degreesPerRadian, c.expectedDegrees, 1e-12) << c.n << ", " << c.d;
}

}  // namespace
}  // namespace velmaroon
