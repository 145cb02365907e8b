#pragma once
// JSON for the timing commands of velmaroon-cli (return, progress, arc): the
// natal chart and the dates they read, the chart they write.
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/chart_json.h"
#include "engine/chart_record.h"
#include "timing/timing_start.h"

namespace velmaroon {

// Reads the object in `field` of line (birth data as for chart, plus the text
// "name") into chart and computes it; the chart is then valid (status 5).
// Returns "" or what is wrong, naming the field: natal: missing field "day".
// zone, when given, receives what the zone rules say of the birth time. The
// chart is computed with the ephemeris that "ephemeris" of line names
// (readEphemeris).
// With extraPoints, Chiron and Lilith are computed too (for the views that show them).
std::string readNatalChart(const Json& line, std::string_view field, ChartRecord& chart, BirthZone* zone = nullptr,
                           bool extraPoints = false);

// Reads timingFromDay, timingFromMonth and timingFromYear (16 bits each, a date
// as checkDate) into start, which may not lie before natal's birth date (the
// error then names timingFromYear, as startBeforeBirthError words it).
std::string readTimingStart(const Json& line, const ChartRecord& natal, TimingStart& start);

// Reads day, month and year (16 bits each, a date as checkDate) of the object in
// `field` of line.
std::string readDate(const Json& line, std::string_view field, int& day, int& month, int& year);

// The timing techniques start on or after the birth date. "" when the start date
// is not before the birth date, otherwise the error naming the field:
// field "timingFromYear": the start date 1-1-1940 lies before the birth date
// 12-5-1950; start on or after the birth date.
std::string startBeforeBirthError(std::string_view field, int startDay, int startMonth, int startYear, int birthDay,
                                  int birthMonth, int birthYear);

// Reads a 16-bit field that must lie in low..high.
std::string readChoice(const Json& line, std::string_view field, int low, int high, int& value);

// Writes a computed chart: name, the birth-data fields as chart writes them
// (day, month, year, localTime, latitude, longitude, zoneOffset, houseSystem) and
// every computed field.
void writeChart(const ChartRecord& chart, Json& result);

}  // namespace velmaroon
