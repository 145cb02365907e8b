#pragma once
// The program state of a test: the tests make it and hand it to what they run (the
// main window, a dialog, a command, runProgram through StartOptions::state), as
// the program's start hands its own. One record for the test program; each test
// resets it (freshState, or the start of runProgram).
#include "state/app_state.h"

namespace velmaroon::testing {

inline AppState& testState() {
    static AppState state;
    return state;
}

}  // namespace velmaroon::testing
