#pragma once
// Small text pieces that several views share.
#include <cstdint>

#include "app/state/app_state.h"
#include "runtime/strings.h"

namespace velmaroon {

// The zodiac name of a houseSystem word: "Sidereal" when any of bits 8-14 is set
// (the zodiac the positions were computed in), else "Tropical". 8 gives
// "Tropical", 256 + 8 and 512 + 8 give "Sidereal".
const String& zodiacNameOf(const AppState& state, std::int32_t houseSystem);

// The house-system name of a houseSystem word (bits 0-3): 8 gives "Placidus". A
// value above 8 names no system (no cusps were computed for it) and gives an empty
// text.
const String& houseSystemNameOf(const AppState& state, std::int32_t houseSystem);

}  // namespace velmaroon
