#pragma once
// What the main window shows: one of the views of the view dispatcher.
#include <cstdint>

namespace velmaroon {

enum OutputView : std::int16_t {
    Start = 0,          // start screen
    Report = 1,         // text report of the work chart
    Wheel = 2,          // chart wheel of the work chart
    Legend = 3,         // legend of all symbols
    Aspects = 4,        // elements, modes and aspects of the work chart
    Midpoints = 5,      // midpoint list of the work chart
    Harmonics = 6,      // harmonic positions of the work chart
    Relationship = 7,   // aspects between the two partner charts
    Timing = 8,         // timing list of the natal chart
    BiWheel = 9,        // the natal wheel with a second chart round it
    Transits = 10,      // the transits to the natal chart, listed by date
    TransitGraph = 11,  // the transits to the natal chart as bars along the months
};

}  // namespace velmaroon
