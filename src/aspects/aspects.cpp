#include "aspects/aspects.h"

#include <algorithm>

namespace velmaroon {

AspectMatch classifyAspect(std::int32_t separation, const AspectTable& table) {
    if (separation == 36000) separation = 0;
    for (int k = 0; k < searchedAspectRows; ++k) {
        const AspectRow& row = table[k];
        if (row.low <= separation && separation <= row.high) {
            // Both kept in 16 bits, as the callers store them.
            const auto deviation = static_cast<std::int16_t>(static_cast<std::int64_t>(row.exact) - separation);
            return {k, deviation, static_cast<std::int16_t>(row.orb)};
        }
    }
    return {noAspect, 0, 0};
}

AspectTable aspectTableFor(const std::int16_t (&orbs)[aspectKindCount]) {
    AspectTable table = initialAspectTable;
    for (int k = 0; k < aspectKindCount; ++k) table[k].orb = orbs[k];
    for (int k = 0; k < searchedAspectRows; ++k) {
        AspectRow& row = table[k];
        const AspectRow& shape = initialAspectTable[k];
        const std::int32_t x = row.exact;
        if (shape.low == shape.high) continue;  // exact rows keep their single value
        if (x == shape.high) {
            row.low = x - row.orb;  // band ends at the exact angle
        } else if (x == shape.low) {
            row.high = x + row.orb;  // band starts at the exact angle
        } else {
            row.low = x - row.orb;
            row.high = x + row.orb;
        }
    }
    return table;
}

void fillUnsetOrbs(std::int16_t (&orbs)[aspectKindCount]) {
    std::int32_t sum = 0;
    for (std::int16_t orb : orbs) sum += orb;
    if (sum != 0) return;
    for (int k = 0; k < aspectKindCount; ++k) orbs[k] = static_cast<std::int16_t>(initialAspectTable[k].orb);
}

AspectTable aspectTableOf(const std::int16_t (&orbs)[aspectKindCount]) {
    std::int32_t sum = 0;
    for (std::int16_t orb : orbs) sum += orb;
    return sum == 0 ? initialAspectTable : aspectTableFor(orbs);
}

void setFamilyOrb(std::int16_t (&orbs)[aspectKindCount], AspectFamily family, int value) {
    if (value < 100) value = 100;
    if (value > 1000) value = 1000;
    const int f = static_cast<int>(family);
    if (f < 0 || f >= aspectFamilyCount) return;
    for (int row : aspectFamilies[f].rows) orbs[row] = static_cast<std::int16_t>(value);
}

static_assert(
    [] {
        const AspectSet set;
        for (int m = 0; m < minorAspectCount; ++m)
            if (set.minorOrbs[m] != defaultMinorOrbs[m]) return false;
        return true;
    }(),
    "a new aspect set starts with the minor aspects' own orbs");

int pairExtraOrb(const AspectSet& set, int a, int b) {
    const auto extraOf = [&set](int point) {
        return point >= 0 && point < extraOrbPointCount ? int(set.extraOrbs[point]) : 0;
    };
    return std::max(extraOf(a), extraOf(b));
}

AspectMatch classifyAspect(std::int32_t separation, const AspectSet& set, int a, int b) {
    const int extra = pairExtraOrb(set, a, b);
    if (extra == 0 && !set.minor) return classifyAspect(separation, set.table);
    if (separation == 36000) separation = 0;
    AspectTable table = set.table;
    if (extra != 0) {
        // Each band grows on the sides where it does not end at its exact angle,
        // as aspectTableFor builds them.
        for (int k = 0; k < searchedAspectRows; ++k) {
            AspectRow& row = table[k];
            const AspectRow& shape = initialAspectTable[k];
            if (shape.low == shape.high) continue;
            row.orb += extra;
            if (row.exact != shape.high) row.high += extra;
            if (row.exact != shape.low) row.low -= extra;
        }
    }
    const AspectMatch major = classifyAspect(separation, table);
    if (isAspect(major) || !set.minor) return major;
    for (int m = 0; m < minorAspectCount; ++m) {
        const std::int32_t orb = set.minorOrbs[m] + extra;
        for (const std::int32_t exact : {minorAspectAngles[m], 36000 - minorAspectAngles[m]}) {
            const std::int32_t deviation = exact - separation;
            if (deviation >= -orb && deviation <= orb)
                return {firstMinorKind + m, static_cast<std::int16_t>(deviation), static_cast<std::int16_t>(orb)};
        }
    }
    return {noAspect, 0, 0};
}

std::int16_t clampedMinorOrb(int value) {
    return static_cast<std::int16_t>(std::clamp(value, minorOrbLow, minorOrbHigh));
}

std::int16_t clampedExtraOrb(int value) {
    return static_cast<std::int16_t>(std::clamp(value, extraOrbLow, extraOrbHigh));
}

}  // namespace velmaroon
