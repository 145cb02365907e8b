#pragma once
// The aspect table, derived from the orbs the user sets per family and handed to
// each view with its options, and the lookup that decides whether a separation
// of two longitudes is an aspect. Angles are in hundredths of a degree (36000 = a full circle).
//
// A separation is |a - b| of two longitudes 0..35999, NOT folded into 0..18000:
// 30000 is an incoming sextile, not a 60° aspect. Which row applies depends only
// on the separation; no planetary speeds take part.
#include <array>
#include <cstdint>

namespace velmaroon {

// The rows of the aspect table, and the orbs and wheel line types kept per row.
inline constexpr int aspectKindCount = 13;

// The default wheel line type of each row (platform line types: 3 dash-dot,
// 4 double dot, 5 long dash, 7 solid, 0 default).
inline constexpr std::int16_t defaultAspectLineTypes[aspectKindCount] = {7, 7, 5, 3, 4, 7, 7, 7, 4, 3, 5, 7, 0};

// Rows of the aspect table. Rows 0..11 are searched in this order, the first
// match wins; SpareRow only receives the orb of the two-row families.
enum AspectKind : int {
    Conjunction = 0,          // exact 0, matches only a separation of 0
    OutgoingConjunction = 1,  // 0..orb
    OutgoingSextile = 2,
    OutgoingSquare = 3,
    OutgoingTrine = 4,
    Opposition = 5,            // exact 18000, matches only 18000
    OutgoingOpposition = 6,    // 18000 - orb .. 18000
    IncomingOpposition = 7,    // 18000 .. 18000 + orb
    IncomingTrine = 8,         // around 24000
    IncomingSquare = 9,        // around 27000
    IncomingSextile = 10,      // around 30000
    IncomingConjunction = 11,  // 36000 - orb .. 36000
    SpareRow = 12,
};
inline constexpr int searchedAspectRows = 12;  // rows 0..11
inline constexpr int noAspect = -1;            // classifyAspect found no row

// One row: a separation s matches when low <= s <= high. Only the low 16 bits
// of orb are meaningful (100..1000 once the user has set it).
struct AspectRow {
    std::int32_t low;    // 1/100 degree, inclusive
    std::int32_t high;   // 1/100 degree, inclusive
    std::int32_t exact;  // exact angle, 1/100 degree
    std::int32_t orb;    // 1/100 degree

    friend bool operator==(const AspectRow&, const AspectRow&) = default;
};
using AspectTable = std::array<AspectRow, aspectKindCount>;

// The table as the program starts, all orbs 7.50°.
inline constexpr AspectTable initialAspectTable = {{
    {0, 0, 0, 750},              // Conjunction
    {0, 750, 0, 750},            // OutgoingConjunction
    {5250, 6750, 6000, 750},     // OutgoingSextile
    {8250, 9750, 9000, 750},     // OutgoingSquare
    {11250, 12750, 12000, 750},  // OutgoingTrine
    {18000, 18000, 18000, 750},  // Opposition
    {17250, 18000, 18000, 750},  // OutgoingOpposition
    {18000, 18750, 18000, 750},  // IncomingOpposition
    {23250, 24750, 24000, 750},  // IncomingTrine
    {26250, 27750, 27000, 750},  // IncomingSquare
    {29250, 30750, 30000, 750},  // IncomingSextile
    {35250, 36000, 36000, 750},  // IncomingConjunction
    {36000, 36000, 36000, 0},    // SpareRow
}};

// Result of classifyAspect.
struct AspectMatch {
    int kind;                // matched row 0..11, or noAspect
    std::int16_t deviation;  // exact - separation, 1/100 degree (negative past the exact angle); 0 for noAspect
    std::int16_t orb;        // the row's orb, 1/100 degree; 0 for noAspect
};

// True when the lookup found an aspect, in any row 0..11. Two points at the same
// longitude are the exact conjunction (row 0, deviation 0), the closest contact there
// is: a caller that skipped row 0 or a deviation of 0 would hide it.
inline constexpr bool isAspect(const AspectMatch& match) { return match.kind != noAspect; }

// The row that a separation (1/100 degree) falls into; 36000 counts as 0.
// With the initial table 750 gives {OutgoingConjunction, -750, 750}, 18000 gives
// {Opposition, 0, 750} and 5249 gives {noAspect, 0, 0}.
AspectMatch classifyAspect(std::int32_t separation, const AspectTable& table);

// The separation of two longitudes (1/100 degree): |a - b|, not folded.
// 1000 and 35900 give 34900.
inline std::int32_t separationOf(std::int32_t a, std::int32_t b) { return a > b ? a - b : b - a; }

// The table for a set of orbs (13 entries, 1/100 degree): each row takes its orb
// and the bands of the initial table are built around the exact angles with it;
// the exact rows 0 and 5 keep their single-value band. Depends on the orbs alone,
// not on any table before. With a conjunction orb of 1000 row 1 is 0..1000 and
// row 11 35000..36000.
AspectTable aspectTableFor(const std::int16_t (&orbs)[aspectKindCount]);

// The table the options' orbs give: aspectTableFor(orbs), or the initial table
// while the orbs are all 0 (not yet set).
AspectTable aspectTableOf(const std::int16_t (&orbs)[aspectKindCount]);

// Orbs that add up to 0 (not yet set: the first start, or a profile without
// orbs) take those of the initial table: 750 for rows 0..11, 0 for SpareRow.
// Other orbs stay as they are.
void fillUnsetOrbs(std::int16_t (&orbs)[aspectKindCount]);

// --- The minor aspects and the wider orbs of the Sun and the Moon ---------------------------
//
// Besides the table, the program's aspect set can hold six minor aspects and an
// extra orb for the Sun and for the Moon. Both are chosen in the options; with
// the minor aspects off and both extras 0 the set finds exactly what the table
// finds. A minor aspect is searched only where no row of the table matched, on
// both sides of the circle: the semi-sextile at 3000 and at 33000.

enum MinorAspect : int {
    SemiSextile = 0,
    Quincunx = 1,
    SemiSquare = 2,
    Sesquiquadrate = 3,
    Quintile = 4,
    BiQuintile = 5
};
inline constexpr int minorAspectCount = 6;

// AspectMatch::kind of minor aspect m is firstMinorKind + m (13..18), so that
// the symbol codes follow the rows' (aspectGlyph).
inline constexpr int firstMinorKind = 13;
inline constexpr bool isMinorKind(int kind) {
    return kind >= firstMinorKind && kind < firstMinorKind + minorAspectCount;
}

// The exact angles of the minor aspects, 1/100 degree, by MinorAspect.
inline constexpr std::int32_t minorAspectAngles[minorAspectCount] = {3000, 15000, 4500, 13500, 7200, 14400};

// Their orbs as the program starts, 1/100 degree: 2°, the quincunx 3°.
inline constexpr std::int16_t defaultMinorOrbs[minorAspectCount] = {200, 300, 200, 200, 200, 200};

// The orb the user may give a minor aspect, and the extra orb of the Sun or the
// Moon, 1/100 degree.
inline constexpr int minorOrbLow = 50, minorOrbHigh = 500;
inline constexpr int extraOrbLow = 0, extraOrbHigh = 500;

// The points that can have an extra orb: the Sun and the Moon (PointIndex 0, 1).
inline constexpr int extraOrbPointCount = 2;
inline constexpr int noAspectPoint = -1;  // a separation that is not of two points (the harmonics' 0° Aries)

// Everything that decides which separations are aspects.
struct AspectSet {
    AspectTable table = initialAspectTable;
    bool minor = false;                                                         // the minor aspects are searched
    std::int16_t minorOrbs[minorAspectCount] = {200, 300, 200, 200, 200, 200};  // by MinorAspect, 1/100 degree
    std::int16_t extraOrbs[extraOrbPointCount] = {};  // Sun, Moon: added to the orb of their aspects, 1/100 degree

    AspectSet() = default;
    AspectSet(const AspectTable& majors) : table(majors) {}  // the table alone: no minor aspects, no extras

    friend bool operator==(const AspectSet&, const AspectSet&) = default;
};

// The extra orb of an aspect between points a and b (PointIndex, or any other
// number for a point without one): the larger of the two points' extras. With
// extras {200, 100} the Sun and the Moon give 200, the Moon and Mars 100.
int pairExtraOrb(const AspectSet& set, int a, int b);

// The row or minor aspect that the separation of points a and b falls into
// (see classifyAspect above): the table's bands widened by the pair's extra orb
// on the sides away from their exact angle, then the minor aspects when chosen,
// each matching exact - orb .. exact + orb (its orb plus the pair's extra) at
// its angle x and at 36000 - x. The orb returned includes the extra. With the
// minor aspects on, 3150 gives {firstMinorKind + SemiSextile, -150, 200} and
// 21100 {firstMinorKind + Quincunx, -100, 300}.
AspectMatch classifyAspect(std::int32_t separation, const AspectSet& set, int a = noAspectPoint, int b = noAspectPoint);

// A minor orb or an extra orb as the user typed it, brought into its range.
// 20 gives 50 (minor) and 0 gives 0 (extra); 900 gives 500 for both.
std::int16_t clampedMinorOrb(int value);
std::int16_t clampedExtraOrb(int value);

// The families in which the user sets orbs; each writes one value into three rows.
enum class AspectFamily : int { Conjunction = 0, Opposition = 1, Sextile = 2, Square = 3, Trine = 4 };
inline constexpr int aspectFamilyCount = 5;

struct AspectFamilyInfo {
    const char* buttonText;  // the orb dialog's text for the family
    int rows[3];             // rows that receive the family's orb
    int shownRow;            // row whose orb the dialog shows
};
inline constexpr AspectFamilyInfo aspectFamilies[aspectFamilyCount] = {
    {"Conjunctie", {Conjunction, OutgoingConjunction, IncomingConjunction}, Conjunction},
    {"Oppositie", {Opposition, OutgoingOpposition, IncomingOpposition}, Opposition},
    {"Sextiel", {OutgoingSextile, IncomingSextile, SpareRow}, OutgoingSextile},
    {"Vierkant", {OutgoingSquare, IncomingSquare, SpareRow}, OutgoingSquare},
    {"Driehoek", {OutgoingTrine, IncomingTrine, SpareRow}, OutgoingTrine},
};

// Stores an orb (1/100 degree, clamped to 100..1000) into the family's three
// entries of orbs; the views take the table of the new orbs (aspectTableOf).
// 50 is stored as 100, 2000 as 1000.
void setFamilyOrb(std::int16_t (&orbs)[aspectKindCount], AspectFamily family, int value);

}  // namespace velmaroon
