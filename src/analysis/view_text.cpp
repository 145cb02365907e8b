/*
 * Looks up display names in the state's tables by a packed houseSystem word and returns references
 * to them.
 */
#include "analysis/view_text.h"

namespace velmaroon {

const String& zodiacNameOf(const AppState& state, std::int32_t houseSystem) {
    return state.zodiacNames[isSidereal(houseSystem) ? 1 : 0];
}

const String& houseSystemNameOf(const AppState& state, std::int32_t houseSystem) {
    // Static because a reference to it is returned.
    static const String none("");
    const int system = houseSystemOf(houseSystem);
    return system < houseSystemCount ? state.houseSystemNames[system] : none;
}

}  // namespace velmaroon
