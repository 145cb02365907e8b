#pragma once
// What the timing techniques are given and what they give back.
#include <cstdint>
#include <string>

#include "engine/chart_record.h"
#include "base/strings.h"

namespace velmaroon {

// The date the timing dialog asks for: the techniques count from it.
struct TimingStart {
    std::int16_t day = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;

    friend bool operator==(const TimingStart&, const TimingStart&) = default;
};

// The place a return is cast for, as the return dialogs take it: a name, the
// coordinates in minutes of arc and the zone offset in minutes, as in a chart,
// and the IANA zone whose legal time the return is shown in ("" for zoneOffset
// at every moment).
struct TimingPlace {
    String place;
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    std::int16_t zoneOffset = 0;
    std::string zone;

    friend bool operator==(const TimingPlace&, const TimingPlace&) = default;
};

// What the timing dialog was last answered: the start date, and the place the
// returns are cast for, its zone the IANA zone when the offset came from the
// zone rules ("" when it was typed or came from a file: it holds at every moment).
struct TimingChoices {
    TimingStart from;
    TimingPlace place;
};

// A computed timing chart, named by its caption, and whether its date fitted a
// 16-bit year (when it did not, the chart holds the first or last date that does).
struct TimedChart {
    ChartRecord chart;
    bool fits = true;
};

}  // namespace velmaroon
