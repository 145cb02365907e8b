#include "aspects/aspects.h"

#include <gtest/gtest.h>

namespace velmaroon {
namespace {

TEST(ClassifyAspect, InitialTable) {
    struct Case {
        std::int32_t separation;
        int kind;
        int deviation;
    };
    const Case cases[] = {
        {0, Conjunction, 0},      // exact row wins over row 1
        {36000, Conjunction, 0},  // a full circle counts as 0
        {750, OutgoingConjunction, -750},
        {751, noAspect, 0},
        {5249, noAspect, 0},
        {5250, OutgoingSextile, 750},
        {6000, OutgoingSextile, 0},
        {17249, noAspect, 0},
        {17999, OutgoingOpposition, 1},
        {18000, Opposition, 0},  // exact row wins over rows 6 and 7
        {18001, IncomingOpposition, -1},
        {24000, IncomingTrine, 0},
        {27750, IncomingSquare, -750},
        {30000, IncomingSextile, 0},  // not folded: an incoming sextile
        {35800, IncomingConjunction, 200},
        {35999, IncomingConjunction, 1},
        {-1, noAspect, 0},
    };
    for (const Case& c : cases) {
        const AspectMatch m = classifyAspect(c.separation, initialAspectTable);
        EXPECT_EQ(m.kind, c.kind) << c.separation;
        EXPECT_EQ(m.deviation, c.deviation) << c.separation;
        EXPECT_EQ(m.orb, c.kind == noAspect ? 0 : 750) << c.separation;
    }
    // The separation is absolute: 10° and 70° in either order.
    EXPECT_EQ(classifyAspect(separationOf(1000, 7000), initialAspectTable).kind, OutgoingSextile);
    EXPECT_EQ(classifyAspect(separationOf(7000, 1000), initialAspectTable).kind, OutgoingSextile);
    EXPECT_EQ(classifyAspect(separationOf(100, 35900), initialAspectTable).kind, IncomingConjunction);
}

TEST(AspectOrbs, UnsetOrbsTakeThoseOfTheInitialTable) {
    std::int16_t orbs[aspectKindCount] = {};
    EXPECT_EQ(aspectTableOf(orbs), initialAspectTable);
    fillUnsetOrbs(orbs);
    const std::int16_t expected[aspectKindCount] = {750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 750, 0};
    for (int k = 0; k < aspectKindCount; ++k) EXPECT_EQ(orbs[k], expected[k]) << k;
    // The bands built from those orbs are the initial table's.
    const AspectTable table = aspectTableFor(orbs);
    for (int k = 0; k < searchedAspectRows; ++k) {
        EXPECT_EQ(table[k].low, initialAspectTable[k].low) << k;
        EXPECT_EQ(table[k].high, initialAspectTable[k].high) << k;
    }
    // Orbs once set stay as they are.
    orbs[Conjunction] = 300;
    fillUnsetOrbs(orbs);
    EXPECT_EQ(orbs[Conjunction], 300);
}

TEST(AspectOrbs, BandsFollowFamilyOrbs) {
    std::int16_t orbs[aspectKindCount] = {};
    fillUnsetOrbs(orbs);
    setFamilyOrb(orbs, AspectFamily::Conjunction, 1000);
    setFamilyOrb(orbs, AspectFamily::Opposition, 50);  // clamped to 100
    setFamilyOrb(orbs, AspectFamily::Sextile, 2000);   // clamped to 1000
    setFamilyOrb(orbs, AspectFamily::Trine, 300);
    EXPECT_EQ(orbs[Opposition], 100);
    EXPECT_EQ(orbs[SpareRow], 300);  // the last two-row family wrote the spare row
    const AspectTable table = aspectTableOf(orbs);

    struct Band {
        int kind;
        std::int32_t low, high;
    };
    const Band bands[] = {
        // clang-format off
        {Conjunction, 0, 0},         {OutgoingConjunction, 0, 1000}, {IncomingConjunction, 35000, 36000},
        {Opposition, 18000, 18000},  {OutgoingOpposition, 17900, 18000}, {IncomingOpposition, 18000, 18100},
        {OutgoingSextile, 5000, 7000}, {IncomingSextile, 29000, 31000},
        {OutgoingSquare, 8250, 9750},  {IncomingSquare, 26250, 27750},
        {OutgoingTrine, 11700, 12300}, {IncomingTrine, 23700, 24300},
        // clang-format on
    };
    for (const Band& b : bands) {
        EXPECT_EQ(table[b.kind].low, b.low) << b.kind;
        EXPECT_EQ(table[b.kind].high, b.high) << b.kind;
    }
    EXPECT_EQ(table[SpareRow].orb, 300);
    const AspectMatch m = classifyAspect(1000, table);
    EXPECT_EQ(m.kind, OutgoingConjunction);
    EXPECT_EQ(m.deviation, -1000);
    EXPECT_EQ(m.orb, 1000);
    EXPECT_EQ(classifyAspect(17899, table).kind, noAspect);
    EXPECT_EQ(classifyAspect(11699, table).kind, noAspect);
}

// The table follows the orbs as they are now: an orb of 0 that a profile once
// held leaves no single-value band behind when the orb is set again.
TEST(AspectOrbs, TheTableDependsOnTheOrbsAlone) {
    std::int16_t orbs[aspectKindCount] = {};
    fillUnsetOrbs(orbs);
    orbs[OutgoingSextile] = 0;
    orbs[OutgoingConjunction] = 0;
    AspectTable table = aspectTableOf(orbs);
    EXPECT_EQ(table[OutgoingSextile].low, 6000);
    EXPECT_EQ(table[OutgoingSextile].high, 6000);
    orbs[OutgoingSextile] = 750;
    orbs[OutgoingConjunction] = 750;
    table = aspectTableOf(orbs);
    EXPECT_EQ(table, aspectTableFor(orbs));
    EXPECT_EQ(table[OutgoingSextile].low, 5250);
    EXPECT_EQ(table[OutgoingSextile].high, 6750);
    EXPECT_EQ(table[OutgoingConjunction].high, 750);
    EXPECT_EQ(aspectTableFor(orbs), initialAspectTable);
}

}  // namespace
}  // namespace velmaroon
