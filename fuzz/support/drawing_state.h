#pragma once
// The program state the view fuzzers draw with: as the program starts, drawing on
// `target` at one device unit per virtual unit, with no tool strip; bit 0 of
// `options` shows the hypothetical planets, bit 1 draws in colour.
// Example: drawingState(target, 3) shows both.
#include <cstdint>

#include "state/app_state.h"
#include "base/draw_target.h"

namespace velmaroon::fuzz {

inline AppState drawingState(DrawTarget& target, std::uint8_t options) {
    AppState state;
    initialiseState(state);
    state.drawSurface = &target;
    state.page.scaleTenths = 10;
    state.page.toolbarWidth = 0;
    state.settings.showHypotheticals = options & 1;
    state.settings.colourMode = (options >> 1) & 1;
    return state;
}

}  // namespace velmaroon::fuzz
