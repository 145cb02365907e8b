#include "aspects/aspects.h"

#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/chart_record.h"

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

namespace velmaroon {
namespace {

AspectSet withMinorAspects() {
    AspectSet set;
    set.minor = true;
    return set;
}

// Each minor aspect at both ends of its orb, on both sides of the circle, and
// just outside; the deviation is exact - separation as for the rows.
TEST(MinorAspects, EachMatchesWithinItsOrbOnBothSides) {
    const AspectSet set = withMinorAspects();
    for (int m = 0; m < minorAspectCount; ++m) {
        const int kind = firstMinorKind + m;
        const std::int32_t orb = defaultMinorOrbs[m];
        for (const std::int32_t exact : {minorAspectAngles[m], 36000 - minorAspectAngles[m]}) {
            struct Case {
                std::int32_t separation;
                int kind;
                int deviation;
            };
            const Case cases[] = {
                {exact, kind, 0},
                {exact - orb, kind, orb},
                {exact + orb, kind, -orb},
                {exact - orb - 1, noAspect, 0},
                {exact + orb + 1, noAspect, 0},
            };
            for (const Case& c : cases) {
                const AspectMatch match = classifyAspect(c.separation, set);
                EXPECT_EQ(match.kind, c.kind) << minorAspectAngles[m] << " at " << c.separation;
                EXPECT_EQ(match.deviation, c.deviation) << minorAspectAngles[m] << " at " << c.separation;
                EXPECT_EQ(match.orb, c.kind == noAspect ? 0 : orb) << minorAspectAngles[m] << " at " << c.separation;
            }
        }
    }
    EXPECT_EQ(std::vector<std::int32_t>(std::begin(minorAspectAngles), std::end(minorAspectAngles)),
              (std::vector<std::int32_t>{3000, 15000, 4500, 13500, 7200, 14400}));
}

// Switched off, or with no extra orbs, the set finds what the table finds, row
// for row, over the whole circle; switched on it finds it too wherever a row matches.
TEST(MinorAspects, OffTheSetFindsExactlyWhatTheTableFinds) {
    std::int16_t orbs[aspectKindCount] = {};
    fillUnsetOrbs(orbs);
    setFamilyOrb(orbs, AspectFamily::Conjunction, 1000);
    setFamilyOrb(orbs, AspectFamily::Sextile, 300);
    const AspectTable table = aspectTableOf(orbs);
    AspectSet on = table;
    on.minor = true;
    for (std::int32_t s = 0; s <= 36000; ++s) {
        const AspectMatch rows = classifyAspect(s, table);
        const AspectMatch off = classifyAspect(s, AspectSet(table), Sun, Moon);
        ASSERT_EQ(off.kind, rows.kind) << s;
        ASSERT_EQ(off.deviation, rows.deviation) << s;
        ASSERT_EQ(off.orb, rows.orb) << s;
        if (isAspect(rows)) {
            ASSERT_EQ(classifyAspect(s, on).kind, rows.kind) << s;
        }
    }
    // A minor orb changes only its own aspect.
    AspectSet wider = withMinorAspects();
    wider.minorOrbs[Quintile] = 400;
    EXPECT_EQ(classifyAspect(7600, wider).kind, firstMinorKind + Quintile);
    EXPECT_EQ(classifyAspect(14650, wider).kind, noAspect);  // the bi-quintile keeps 2°
}

// The Sun's and the Moon's extra orb widen every aspect they take part in,
// minor ones too, on the sides away from the exact angle, and no other pair's.
TEST(ExtraOrbs, TheSunAndTheMoonReachFurther) {
    AspectSet set = withMinorAspects();
    set.extraOrbs[Sun] = 200;
    set.extraOrbs[Moon] = 100;
    struct Case {
        std::int32_t separation;
        int a, b;
        int kind;
        int deviation;
        int orb;
    };
    const Case cases[] = {
        {950, Sun, Mars, OutgoingConjunction, -950, 950},
        {951, Sun, Mars, noAspect, 0, 0},
        {950, Mars, Sun, OutgoingConjunction, -950, 950},
        {950, Moon, Mars, noAspect, 0, 0},
        {850, Moon, Mars, OutgoingConjunction, -850, 850},
        {950, Sun, Moon, OutgoingConjunction, -950, 950},  // the larger of the two extras
        {750, Mars, Venus, OutgoingConjunction, -750, 750},
        {751, Mars, Venus, noAspect, 0, 0},
        {17050, Sun, Venus, OutgoingOpposition, 950, 950},
        {18950, Sun, Venus, IncomingOpposition, -950, 950},
        {18000, Sun, Venus, Opposition, 0, 750},  // the exact row keeps its single value
        {35050, Sun, Jupiter, IncomingConjunction, 950, 950},
        {9850, Moon, Saturn, OutgoingSquare, -850, 850},
        {9851, Moon, Saturn, noAspect, 0, 0},
        {15500, Sun, Pluto, firstMinorKind + Quincunx, -500, 500},
        {15501, Sun, Pluto, noAspect, 0, 0},
        {15301, Mars, Pluto, noAspect, 0, 0},
        {20600, Moon, Pluto, firstMinorKind + Quincunx, 400, 400},
        {20599, Moon, Pluto, noAspect, 0, 0},
    };
    for (const Case& c : cases) {
        const AspectMatch m = classifyAspect(c.separation, set, c.a, c.b);
        EXPECT_EQ(m.kind, c.kind) << c.separation << " " << c.a << "-" << c.b;
        EXPECT_EQ(m.deviation, c.deviation) << c.separation << " " << c.a << "-" << c.b;
        EXPECT_EQ(m.orb, c.orb) << c.separation << " " << c.a << "-" << c.b;
    }
    EXPECT_EQ(pairExtraOrb(set, Sun, Moon), 200);
    EXPECT_EQ(pairExtraOrb(set, Moon, 20), 100);  // a point past the twenty has no extra
    EXPECT_EQ(pairExtraOrb(set, noAspectPoint, Mars), 0);
}

TEST(ExtraOrbs, TypedOrbsAreBroughtIntoTheirRanges) {
    EXPECT_EQ(clampedMinorOrb(20), 50);
    EXPECT_EQ(clampedMinorOrb(250), 250);
    EXPECT_EQ(clampedMinorOrb(900), 500);
    EXPECT_EQ(clampedExtraOrb(-5), 0);
    EXPECT_EQ(clampedExtraOrb(900), 500);
}

}  // namespace
}  // namespace velmaroon
